/*
 * Builds each line of the report in a fixed buffer and sends it to the debug output and, when the
 * file could be opened, to the report file. Heading, Result and Summary all end in Report::Write,
 * which adds the line end. Result keeps the counts that Summary prints and returns, so Summary
 * belongs after the last Result.
 */
#include "report.h"

#include <cstring>

namespace selftest {
namespace {

// NKDbgPrintfW's buffer holds fewer than 128 units: a longer line goes out in pieces.
const int kDebugPieceUnits = 120;

void DebugPrint(const char* text) {
    const int length = int(std::strlen(text));
    // A line of 199 characters goes out as pieces of 120 and 79; an empty text prints nothing.
    for (int start = 0; start < length; start += kDebugPieceUnits) {
        WCHAR piece[kDebugPieceUnits + 1];
        int units = 0;
        for (; units < kDebugPieceUnits && start + units < length; ++units)
            piece[units] = WCHAR(static_cast<unsigned char>(text[start + units]));
        piece[units] = 0;
        NKDbgPrintfW(L"%s", piece);
    }
}

}  // namespace

Line::Line() : length_(0) { text_[0] = 0; }

void Line::Put(char c) {
    // One place stays free for the closing zero, so a line holds at most 199 characters and text_
    // is a terminated string after every Put.
    if (length_ + 1 >= kCapacity) return;
    text_[length_++] = c;
    text_[length_] = 0;
}

Line& Line::operator<<(const char* text) {
    for (; text != NULL && *text != 0; ++text) Put(*text);
    return *this;
}

Line& Line::operator<<(long number) {
    char digits[12];
    int count = 0;
    // Negated as unsigned, because the smallest long has no positive counterpart in a long.
    unsigned long magnitude = number < 0 ? 0UL - static_cast<unsigned long>(number) : static_cast<unsigned long>(number);
    // The digits come lowest first, 305 as 5, 0, 3, and are put out backwards. The body runs once
    // even for 0, which gives "0".
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0) Put('-');
    while (count > 0) Put(digits[--count]);
    return *this;
}

Line& Line::operator<<(const WCHAR* text) {
    for (; text != NULL && *text != 0; ++text) Put(*text < 0x20 || *text > 0x7E ? '?' : char(*text));
    return *this;
}

Line& Line::Hex(unsigned long number, int bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    Put('0');
    Put('x');
    // Goes from the highest four bits down: one byte takes shifts 4 and 0, so 0x1F gives '1', then
    // 'F'.
    for (int shift = 8 * bytes - 4; shift >= 0; shift -= 4) Put(kDigits[(number >> shift) & 0xF]);
    return *this;
}

Report::Report(const WCHAR* path) : file_(INVALID_HANDLE_VALUE), passed_(0), failed_(0), observed_(0) {
    file_ = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
}

Report::~Report() {
    if (fileOpen()) CloseHandle(file_);
}

void Report::Write(const char* text) {
    Line line;
    line << text << "\r\n";
    DebugPrint(line.text());
    if (!fileOpen()) return;
    DWORD written = 0;
    WriteFile(file_, line.text(), DWORD(std::strlen(line.text())), &written, NULL);
    // Each line is on the volume before the next check runs: a check that ends the program
    // leaves the lines before it.
    FlushFileBuffers(file_);
}

void Report::Heading(const Line& line) { Write(line.text()); }

void Report::Result(Outcome outcome, const char* check, const Line& detail) {
    // Indexed by Outcome, so the words must stay in the order of that enum.
    static const char* const kWords[] = {"PASS    ", "FAIL    ", "OBSERVED"};
    if (outcome == kPassed) ++passed_;
    if (outcome == kFailed) ++failed_;
    if (outcome == kObserved) ++observed_;
    Line line;
    line << kWords[outcome] << " " << check << ": " << detail.text();
    Write(line.text());
}

int Report::Summary() {
    Line line;
    line << "SUMMARY " << passed_ << " passed, " << failed_ << " failed, " << observed_ << " observed";
    Write(line.text());
    return int(failed_);
}

}  // namespace selftest
