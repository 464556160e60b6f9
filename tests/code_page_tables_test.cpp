// The device's ANSI code pages against the C library's converters, over everything a code
// page can be asked: each single byte, each pair behind a lead byte, each unit of the Basic
// Multilingual Plane. What the converter leaves undefined follows the platform's rules: the
// single-byte pages' unassigned bytes from 0x80 to 0x9F are the C1 controls of the same
// value both ways, a byte or a pair of no character is the page's default character, a unit
// of no one character in the page is '?'.
#include <gtest/gtest.h>
#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "sim/code_page.h"

namespace {

using sim::CodePage;

bool IsDoubleByte(uint32_t page) { return page == 932 || page == 936 || page == 949 || page == 950; }
char16_t DefaultOf(uint32_t page) { return page == 932 ? u'\u30FB' : u'?'; }

// One direction of the C library's converter for a code page, one whole input at a time.
class Iconv {
public:
    Iconv(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
    ~Iconv() {
        if (opened()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool opened() const { return cd_ != iconv_t(-1); }

    enum Outcome { kDone, kIncomplete, kInvalid };
    Outcome convert(const std::string& input, std::string* output) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[16];
        char* in = const_cast<char*>(input.data());
        char* out = buffer;
        std::size_t left = input.size(), room = sizeof buffer;
        if (iconv(cd_, &in, &left, &out, &room) == std::size_t(-1)) return errno == EINVAL ? kIncomplete : kInvalid;
        if (iconv(cd_, nullptr, nullptr, &out, &room) == std::size_t(-1)) return kInvalid;
        output->assign(buffer, out);
        return kDone;
    }

private:
    iconv_t cd_;
};

std::string Utf16le(char16_t unit) { return {char(unit & 0xFF), char(unit >> 8)}; }

// A code page as its converter has it, with the platform's rules where it has no character.
class Reference {
public:
    explicit Reference(uint32_t page)
        : page_(page), decode_("UTF-16LE", "CP" + std::to_string(page)), encode_("CP" + std::to_string(page), "UTF-16LE") {}
    bool opened() const { return decode_.opened() && encode_.opened(); }

    Iconv::Outcome decode(const std::string& bytes, char16_t* unit) {
        std::string out;
        const Iconv::Outcome outcome = decode_.convert(bytes, &out);
        if (outcome != Iconv::kDone || out.size() != 2) return outcome == Iconv::kDone ? Iconv::kInvalid : outcome;
        *unit = char16_t(uint8_t(out[0]) | uint8_t(out[1]) << 8);
        return Iconv::kDone;
    }
    // A single byte's unit, or 0 for a lead byte of a double-byte page.
    char16_t single(uint8_t byte) {
        char16_t unit = 0;
        const Iconv::Outcome outcome = decode(std::string(1, char(byte)), &unit);
        if (outcome == Iconv::kDone) return unit;
        if (IsDoubleByte(page_)) return outcome == Iconv::kIncomplete ? 0 : byte == 0x80 ? u'\u0080' : DefaultOf(page_);
        return byte >= 0x80 && byte <= 0x9F ? char16_t(byte) : DefaultOf(page_);
    }
    std::string bytes(char16_t unit) {
        if (unit >= 0xD800 && unit < 0xE000) return "?";
        if (!IsDoubleByte(page_) && unit >= 0x80 && unit <= 0x9F && single(uint8_t(unit)) == unit) return {char(unit)};
        std::string out;
        if (encode_.convert(Utf16le(unit), &out) != Iconv::kDone) return "?";
        return out.size() == 1 || (out.size() == 2 && IsDoubleByte(page_)) ? out : "?";
    }

private:
    uint32_t page_;
    Iconv decode_, encode_;
};

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (char c : bytes) hex += {digits[uint8_t(c) >> 4], digits[uint8_t(c) & 0xF]};
    return hex;
}

TEST(CodePageTables, EveryPageConvertsAsItsConverterWithThePlatformsRules) {
    for (uint32_t page = 0; page < 0x10000; ++page) {
        if (!sim::IsAnsiCodePage(page)) continue;
        SCOPED_TRACE("code page " + std::to_string(page));
        Reference reference(page);
        ASSERT_TRUE(reference.opened());
        ASSERT_TRUE(sim::CodePageAvailable(CodePage(page)));
        const char16_t fallback = DefaultOf(page);
        int mismatches = 0;
        auto expectDecoded = [&](const std::string& bytes, const std::u16string& expected) {
            const std::u16string got = sim::AnsiToUnicode(CodePage(page), bytes);
            if (got != expected && ++mismatches <= 5)
                ADD_FAILURE() << "bytes " << Hex(bytes) << " read as " << Hex(std::string(got.begin(), got.end()));
        };
        for (int byte = 0; byte < 256; ++byte) {
            const char16_t unit = reference.single(uint8_t(byte));
            if (unit != 0 || byte == 0) {
                expectDecoded(std::string(1, char(byte)), std::u16string(1, unit));
                continue;
            }
            // A lead byte: each trail, a terminator never taken for one, and the text's end.
            for (int trail = 1; trail < 256; ++trail) {
                const std::string pair{char(byte), char(trail)};
                char16_t paired = 0;
                expectDecoded(pair, std::u16string(1, reference.decode(pair, &paired) == Iconv::kDone ? paired : fallback));
            }
            expectDecoded(std::string{char(byte), '\0', 'a'}, std::u16string{fallback, u'\0', u'a'});
            expectDecoded(std::string(1, char(byte)), std::u16string(1, fallback));
        }
        for (uint32_t unit = 0; unit < 0x10000; ++unit) {
            const std::string expected = reference.bytes(char16_t(unit));
            const std::string got = sim::UnicodeToAnsi(CodePage(page), std::u16string(1, char16_t(unit)));
            if (got != expected && ++mismatches <= 10)
                ADD_FAILURE() << "unit " << std::hex << unit << " written as " << Hex(got) << ", not " << Hex(expected);
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// Threads that meet a double-byte page's tables for the first time at once, half of them
// from the page's end, all read and write what the converter does.
TEST(CodePageTables, ThreadsThatFirstUseAPageAtOnceConvertAlike) {
    constexpr uint32_t kPage = 936;
    Reference reference(kPage);
    ASSERT_TRUE(reference.opened());
    std::vector<std::string> pairList;
    std::vector<char16_t> unitList;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string pair{char(lead), char(trail)};
            char16_t unit = 0;
            if (reference.decode(pair, &unit) != Iconv::kDone) continue;
            pairList.push_back(pair);
            unitList.push_back(unit);
        }
    }
    std::string pairs[2];
    std::u16string units[2];
    std::string bytes[2];
    for (std::size_t i = 0; i < unitList.size(); ++i) {
        const std::size_t back = unitList.size() - 1 - i;
        pairs[0] += pairList[i];
        pairs[1] += pairList[back];
        units[0] += unitList[i];
        units[1] += unitList[back];
        bytes[0] += reference.bytes(unitList[i]);
        bytes[1] += reference.bytes(unitList[back]);
    }
    ASSERT_FALSE(units[0].empty());
    constexpr int kThreads = 6;
    std::u16string read[kThreads];
    std::string written[kThreads];
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            --waiting;
            while (waiting.load() > 0) std::this_thread::yield();
            read[t] = sim::AnsiToUnicode(CodePage(kPage), pairs[t % 2]);
            written[t] = sim::UnicodeToAnsi(CodePage(kPage), units[t % 2]);
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE("thread " + std::to_string(t));
        EXPECT_TRUE(read[t] == units[t % 2]);
        EXPECT_TRUE(written[t] == bytes[t % 2]);
    }
}

}  // namespace
