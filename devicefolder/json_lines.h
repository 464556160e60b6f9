// Lines in a JSON text, for messages that name where a document is wrong: nlohmann's parsed
// values keep no position of their own.
#pragma once

#include <cstddef>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string_view>

namespace devicefolder {

// A place in a text: line and column (in bytes), both from 1.
struct TextPlace {
    std::size_t line = 1;
    std::size_t column = 1;
};

// The place of the character at offset.
TextPlace PlaceAt(std::string_view text, std::size_t offset);

// The place of the value that where points to; the text must be valid JSON.
TextPlace PlaceOfValue(std::string_view text, const nlohmann::json::json_pointer& where);

// Walks a text for the parser and keeps the place of the last character it read there.
class ReadingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    ReadingIterator(const char* at, const char** reached) : at_(at), reached_(reached) {}
    reference operator*() const {
        *reached_ = at_;
        return *at_;
    }
    ReadingIterator& operator++() {
        ++at_;
        return *this;
    }
    ReadingIterator operator++(int) {
        ReadingIterator before = *this;
        ++at_;
        return before;
    }
    bool operator==(const ReadingIterator& other) const { return at_ == other.at_; }
    bool operator!=(const ReadingIterator& other) const { return at_ != other.at_; }

private:
    const char* at_;
    const char** reached_;
};

}  // namespace devicefolder
