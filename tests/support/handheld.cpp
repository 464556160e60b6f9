/*
 * Resets the library's state, converts test text and copies out the static IP table. The
 * conversions meet in UTF-16: S goes through W, and the platform overload of U through FromSeam.
 */
#include "support/handheld.h"

#include "api/module_gate.h"
#include "driver/radio_switching.h"
#include "profiles/static_ip_table.h"
#include "sim/seam_text.h"

namespace testsupport {

void ResetLibraryForLoad() {
    znwlan::ResetModuleStateForLoad();
    znwlan::ResetStaticIpTableForLoad();
    znwlan::ResetRadioSwitchingForLoad();
}

std::u16string W(const std::string& utf8) { return sim::Utf8ToUtf16(utf8); }

std::string U(const char16_t* wide) { return sim::Utf16ToUtf8(std::u16string(wide)); }
std::string U(const platform::WideChar* wide) { return sim::Utf16ToUtf8(sim::FromSeam(wide)); }
std::vector<platform::WideChar> S(const std::string& utf8) { return sim::ToSeam(W(utf8)); }

std::vector<znwlan::StaticIpConfig> StaticIpTableNow() {
    // The table is a plain array, copied into a vector so that it can be returned.
    znwlan::StaticIpTable table;
    znwlan::CopyStaticIpTable(table);
    return std::vector<znwlan::StaticIpConfig>(table, table + znwlan::kStaticIpEntries);
}

}  // namespace testsupport
