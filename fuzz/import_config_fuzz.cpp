// ZNAPIWLAN_ImportConfig on backup files of any content. The input's first 12,890 bytes
// become "\Nand\ZN_summit.cfg" and the rest "\Nand\ZN_staticIP.cfg"; a shorter input is the
// first file alone, with no second file. Every run starts from a freshly loaded library
// on a fresh handheld.
//
// Besides finding no crash, leak or undefined behaviour, a run checks what an application
// relies on: the import answers with one of its own results, and a configuration it took
// can be exported and imported again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ZN_WLanAPI.h"
#include "api/module_gate.h"
#include "profiles/static_ip_table.h"
#include "sim/device.h"

namespace {

constexpr std::size_t kSummitBytes = 12890;

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    sim::Device device;
    sim::UseDevice use(device);
    znwlan::ResetModuleStateForLoad();
    znwlan::ResetStaticIpTableForLoad();
    device.registry.setDword("Comm\\SDCCF10G1\\Parms\\Configs", "ActiveConfig", 1);
    Require(ZNAPIWLAN_Init() == 1);

    const std::size_t summitSize = size < kSummitBytes ? size : kSummitBytes;
    device.files.write("\\Nand\\ZN_summit.cfg", std::vector<uint8_t>(data, data + summitSize));
    if (size > kSummitBytes)
        device.files.write("\\Nand\\ZN_staticIP.cfg", std::vector<uint8_t>(data + kSummitBytes, data + size));

    const int32_t result = ZNAPIWLAN_ImportConfig();
    Require(result == RADIO_SUCCESS || result == RADIO_FAIL || result == RADIO_BAD_NAME || result == RADIO_BAD_CONFIG);
    if (result != RADIO_SUCCESS) return 0;

    // What the import left is what the other exports now work on.
    int32_t count = -1;
    ConfigNameList names{};
    Require(ZNAPIWLAN_GetAllConfigName(&count, &names) == RADIO_SUCCESS);
    Require(count >= 1 && count <= 20);
    int32_t index = -1;
    ZNWCHAR active[33] = {};
    Require(ZNAPIWLAN_GetCurrentConfig(&index, active) == RADIO_SUCCESS);
    ZNAPIWLAN_ActiveConfig(names.names[count - 1]);

    // A configuration the library accepted from a backup is one it can back up and take again.
    Require(ZNAPIWLAN_ExportConfig() == RADIO_SUCCESS);
    Require(ZNAPIWLAN_ImportConfig() == RADIO_SUCCESS);
    return 0;
}
