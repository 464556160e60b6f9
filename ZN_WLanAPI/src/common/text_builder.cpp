#include "common/text_builder.h"

namespace znwlan {

TextBuilder::TextBuilder(char* buffer, std::size_t bytes) : buffer_(buffer), bytes_(bytes), length_(0) {
    buffer_[0] = 0;
}

void TextBuilder::put(char c) {
    if (length_ + 1 >= bytes_) return;
    buffer_[length_++] = c;
    buffer_[length_] = 0;
}

TextBuilder& TextBuilder::text(const char* text) {
    // Key paths are built on every registry call, so the copy is one tight loop, on locals:
    // a store through char* could otherwise change the members, and they would be read anew
    // for every character.
    char* const out = buffer_;
    const std::size_t last = bytes_ - 1;
    std::size_t length = length_;
    while (*text != 0 && length < last) out[length++] = *text++;
    out[length] = 0;
    length_ = length;
    return *this;
}

TextBuilder& TextBuilder::number(int32_t value, int width) {
    // The magnitude in unsigned arithmetic, so that the most negative value has one too.
    uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    char digits[10];
    int count = 0;
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        put('-');
        --width;
    }
    for (int pad = count; pad < width; ++pad) put('0');
    while (count > 0) put(digits[--count]);
    return *this;
}

}  // namespace znwlan
