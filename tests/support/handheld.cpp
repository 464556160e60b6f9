#include "support/handheld.h"

#include "api/module_gate.h"
#include "driver/radio_switching.h"
#include "profiles/static_ip_table.h"

namespace testsupport {

void ResetLibraryForLoad() {
    znwlan::ResetModuleStateForLoad();
    znwlan::ResetStaticIpTableForLoad();
    znwlan::ResetRadioSwitchingForLoad();
}

std::u16string W(const std::string& utf8) { return sim::Utf8ToUtf16(utf8); }

std::string U(const char16_t* wide) { return sim::Utf16ToUtf8(std::u16string(wide)); }

}  // namespace testsupport
