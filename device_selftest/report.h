// What the self-test found: one line for each device-only assumption it checks, and a
// summary, written to a report file and to the kernel debug output (a debugger, or the
// device's debug serial port, shows them there).
#pragma once

#include "device_api.h"

namespace selftest {

// A line of ASCII text as it is built; text past its capacity is dropped.
class Line {
public:
    Line();
    Line& operator<<(const char* text);
    Line& operator<<(long number);
    // Wide text of the device, shown as ASCII ('?' for anything else).
    Line& operator<<(const WCHAR* text);
    // Hexadecimal, two digits a byte: 0x1F, 0x3C81F2A9.
    Line& Hex(unsigned long number, int bytes);
    const char* text() const { return text_; }

private:
    void Put(char c);

    enum { kCapacity = 200 };
    char text_[kCapacity];
    int length_;
};

enum Outcome {
    kPassed,    // the device behaves as the library assumes
    kFailed,    // it does not: the line says what the library meets there
    kObserved   // what the device does where the library assumes nothing; told, not judged
};

class Report {
public:
    // The report file is made anew at path; without it the lines still go to the debug output.
    explicit Report(const WCHAR* path);
    ~Report();
    bool fileOpen() const { return file_ != INVALID_HANDLE_VALUE; }

    void Heading(const Line& line);
    void Result(Outcome outcome, const char* check, const Line& detail);
    // Writes the summary and returns the number of failed checks, the program's exit code.
    int Summary();

private:
    Report(const Report&);
    Report& operator=(const Report&);

    void Write(const char* text);

    HANDLE file_;
    long passed_;
    long failed_;
    long observed_;
};

}  // namespace selftest
