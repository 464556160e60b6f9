/*
 * Turns a byte offset, or the value a JSON pointer names, into a line and column. For a pointer
 * the text is parsed a second time as events: a stack of open containers gives each value's own
 * pointer, and at the first match the parse stops and the last character read becomes the place.
 */
#include "devicefolder/json_lines.h"

#include <algorithm>
#include <string>
#include <vector>

namespace devicefolder {
namespace {

using Json = nlohmann::json;

// Reads the text once more, keeping the pointer of the value at hand, and stops at the one
// asked for.
class LineFinder : public nlohmann::json_sax<Json> {
public:
    LineFinder(std::string_view text, const Json::json_pointer& target)
        : text_(text), target_(target), reached_(text.data()) {}

    TextPlace find() {
        ReadingIterator first(text_.data(), &reached_), last(text_.data() + text_.size(), &reached_);
        Json::sax_parse(first, last, this);
        return place_;
    }

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t) override { return scalar(); }
    bool number_unsigned(number_unsigned_t) override { return scalar(); }
    bool number_float(number_float_t, const string_t&) override { return scalar(); }
    bool string(string_t&) override { return scalar(); }
    bool binary(binary_t&) override { return scalar(); }
    bool start_object(std::size_t) override { return open(false); }
    bool key(string_t& name) override {
        frames_.back().key = name;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    struct Frame {
        bool array;
        std::size_t index;
        std::string key;
    };

    // false stops the reading: the value is found.
    bool notHere() {
        // At the 7 in {"a":[5,7]} the frames hold key a and index 1, which gives /a/1; with no
        // frames it is the root's empty pointer.
        Json::json_pointer here;
        for (const Frame& frame : frames_) here.push_back(frame.array ? std::to_string(frame.index) : frame.key);
        if (here != target_) return true;
        // A container is reported at its opening bracket, a scalar only once its text has been
        // read, so near its end.
        place_ = PlaceAt(text_, std::size_t(reached_ - text_.data()));
        return false;
    }
    void next() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }
    bool scalar() {
        if (!notHere()) return false;
        next();
        return true;
    }
    bool open(bool array) {
        if (!notHere()) return false;
        frames_.push_back(Frame{array, 0, {}});
        return true;
    }
    bool close() {
        frames_.pop_back();
        // The closed container was itself one element if its parent is an array.
        next();
        return true;
    }

    std::string_view text_;
    const Json::json_pointer& target_;
    const char* reached_;
    std::vector<Frame> frames_;
    TextPlace place_;
};

}  // namespace

TextPlace PlaceAt(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    TextPlace place;
    place.line = 1 + std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n'));
    const std::size_t lineStart = offset == 0 ? std::string_view::npos : text.rfind('\n', offset - 1);
    place.column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    return place;
}

TextPlace PlaceOfValue(std::string_view text, const Json::json_pointer& where) { return LineFinder(text, where).find(); }

}  // namespace devicefolder
