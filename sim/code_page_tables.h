// One ANSI code page's conversion tables, made once per code page in a process and only as
// far as conversions ask. A single-byte page is made whole at once from its 256 bytes as
// compiled in (single_byte_pages.h), the way back inverted from them. A double-byte page is
// read from the C library's converter: its 256 single bytes at once, the pairs behind a lead
// byte when a text first holds that lead, and the bytes of 256 units at a time when a text
// first holds one of them.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace sim {

class CodePageTables {
public:
    static constexpr int32_t kNoBytes = -1;

    // The process's tables of an ANSI code page, made on first use and kept until the
    // process ends (threads converting while it exits still find them); null when the C
    // library has no converter for a double-byte page.
    static const CodePageTables* Of(uint32_t page);
    // Tables of the process's own, not shared: what a first use costs. Null for a page that
    // is no ANSI code page.
    static std::unique_ptr<CodePageTables> Read(uint32_t page);
    ~CodePageTables();
    CodePageTables(const CodePageTables&) = delete;
    CodePageTables& operator=(const CodePageTables&) = delete;

    // What the platform puts in the place of a sequence the code page does not define.
    char16_t unicodeDefault() const { return unicodeDefault_; }
    bool isLead(uint8_t byte) const { return lead_[byte]; }
    // The unit of a byte that is no lead byte.
    char16_t single(uint8_t byte) const { return single_[byte]; }
    // The unit of a lead byte and a trail byte, 0 when the pair is no character.
    char16_t pair(uint8_t lead, uint8_t trail) const;
    // The unit's one byte, or lead << 8 | trail, or kNoBytes when no one character of the
    // code page is the unit.
    int32_t bytes(char16_t unit) const;

private:
    struct Converters;
    struct Pairs;   // the units behind one lead byte
    struct Units;   // the bytes of 256 units: those of one high byte
    explicit CodePageTables(uint32_t page);
    void fillSingleBytePage(const std::array<char16_t, 128>& upper);
    const Pairs& pairsOf(uint8_t lead) const;
    const Units& unitsOf(uint8_t high) const;
    void readPairs(uint8_t lead, Pairs& pairs) const;
    void readUnits(uint8_t high, Units& units) const;

    bool doubleByte_;
    char16_t unicodeDefault_;
    std::array<char16_t, 256> single_{};
    std::array<bool, 256> lead_{};
    std::unique_ptr<Converters> converters_;
    mutable std::array<std::atomic<const Pairs*>, 256> pairs_{};
    mutable std::array<std::atomic<const Units*>, 256> units_{};
};

}  // namespace sim
