#include "win32/debug_output_capture.h"

#include "platform/win32/windows_api.h"

namespace win32test {
namespace {

// Windows raises the wide form first where it has one and then the narrow form; Wine raises
// only the narrow one. Each text is kept once, in the wide form when there was one.
constexpr DWORD kDebugPrintNarrow = 0x40010006;  // DBG_PRINTEXCEPTION_C
constexpr DWORD kDebugPrintWide = 0x4001000A;    // DBG_PRINTEXCEPTION_WIDE_C

std::vector<std::u16string> captured;
bool lastWasWide = false;

LONG CALLBACK Capture(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    if (record.NumberParameters < 2) return EXCEPTION_CONTINUE_SEARCH;
    const std::size_t length = std::size_t(record.ExceptionInformation[0]);  // with the NUL
    if (record.ExceptionCode == kDebugPrintWide) {
        const auto* text = reinterpret_cast<const char16_t*>(record.ExceptionInformation[1]);
        captured.emplace_back(text, length > 0 ? length - 1 : 0);
        lastWasWide = true;
    } else if (record.ExceptionCode == kDebugPrintNarrow) {
        if (!lastWasWide) {
            const auto* text = reinterpret_cast<const unsigned char*>(record.ExceptionInformation[1]);
            captured.emplace_back(text, text + (length > 0 ? length - 1 : 0));
        }
        lastWasWide = false;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

DebugOutputCapture::DebugOutputCapture() : handler_(::AddVectoredExceptionHandler(1, &Capture)) {
    captured.clear();
    lastWasWide = false;
}

DebugOutputCapture::~DebugOutputCapture() { ::RemoveVectoredExceptionHandler(handler_); }

std::vector<std::u16string> DebugOutputCapture::lines() const { return captured; }

}  // namespace win32test
