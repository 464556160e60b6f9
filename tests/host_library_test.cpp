// libZN_WLanAPI.so as a program loads it: on the device folder that ZN_WLAN_DEVICE names,
// with its registry kept there after each export that changed it, and with the sixteen C
// exports as its only dynamic symbols.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>

#include "sim/device_folder.h"
#include "sim/reg_file.h"
#include "support/temp_folder.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempFolder;

using PowerSetter = int32_t (*)(uint32_t);
using PowerGetter = int32_t (*)(uint32_t*);
using Starter = int32_t (*)();

constexpr const char* kPowerKey = "QARN\\WirelessPower";

std::optional<uint32_t> SavedPower(const std::filesystem::path& dir) {
    sim::Registry reg;
    std::string error;
    if (!sim::LoadRegFile(dir / "registry.reg", reg, &error)) return std::nullopt;
    return reg.dword(kPowerKey, "WLANPower");
}

void SavePower(const std::filesystem::path& dir, uint32_t power) {
    auto device = sim::OpenDeviceFolder(dir, nullptr);
    ASSERT_TRUE(device);
    device->registry.setDword(kPowerKey, "WLANPower", power);
    ASSERT_TRUE(sim::SaveDeviceFolderRegistry(dir, *device, nullptr));
}

TEST(HostLibrary, RunsOnTheDeviceFolderAndSavesTheRegistryAfterAChange) {
    TempFolder temp;
    const auto dir = temp / "handheld";
    SavePower(dir, 3);
    ASSERT_EQ(::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1), 0);
    void* library = ::dlopen(ZNWLAN_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    auto init = reinterpret_cast<Starter>(::dlsym(library, "ZNAPIWLAN_Init"));
    auto setPower = reinterpret_cast<PowerSetter>(::dlsym(library, "ZNAPIWLAN_SetPower"));
    auto getPower = reinterpret_cast<PowerGetter>(::dlsym(library, "ZNAPIWLAN_GetPower"));
    ASSERT_TRUE(init && setPower && getPower);

    EXPECT_EQ(init(), 1);
    uint32_t power = 0;
    EXPECT_EQ(getPower(&power), 1);
    EXPECT_EQ(power, 3u);  // the folder's registry, not a fresh one

    EXPECT_EQ(setPower(9), 1);
    EXPECT_EQ(SavedPower(dir), 9u);

    // Another program changes the file; an export that changes nothing does not write it.
    SavePower(dir, 5);
    EXPECT_EQ(getPower(&power), 1);
    EXPECT_EQ(power, 9u);
    EXPECT_EQ(SavedPower(dir), 5u);

    ::dlclose(library);
    ::unsetenv("ZN_WLAN_DEVICE");
}

const std::set<std::string> kExports = {
    "ZNAPIWLAN_ActiveConfig",    "ZNAPIWLAN_AddConfig",      "ZNAPIWLAN_Close",         "ZNAPIWLAN_ConnectAP",
    "ZNAPIWLAN_DeleteConfig",    "ZNAPIWLAN_ExportConfig",   "ZNAPIWLAN_GetAllConfigName", "ZNAPIWLAN_GetCurrentAPInfo",
    "ZNAPIWLAN_GetCurrentConfig", "ZNAPIWLAN_GetPower",      "ZNAPIWLAN_ImportConfig",  "ZNAPIWLAN_Init",
    "ZNAPIWLAN_RadioDisable",    "ZNAPIWLAN_RadioEnable",    "ZNAPIWLAN_RadioReconnect", "ZNAPIWLAN_SetPower",
};

struct DynamicSymbol {
    std::string name;
    unsigned type;
    unsigned binding;
};

// The defined symbols of the library's dynamic symbol table, read from the ELF file itself.
std::vector<DynamicSymbol> DefinedDynamicSymbols(const std::string& image) {
    std::vector<DynamicSymbol> symbols;
    Elf64_Ehdr header;
    if (image.size() < sizeof header) return symbols;
    std::memcpy(&header, image.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return symbols;
    auto section = [&](std::size_t index) {
        Elf64_Shdr s;
        std::memcpy(&s, image.data() + header.e_shoff + index * header.e_shentsize, sizeof s);
        return s;
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr table = section(i);
        if (table.sh_type != SHT_DYNSYM) continue;
        const Elf64_Shdr names = section(table.sh_link);
        for (std::size_t at = table.sh_entsize; at + sizeof(Elf64_Sym) <= table.sh_size; at += table.sh_entsize) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, image.data() + table.sh_offset + at, sizeof symbol);
            if (symbol.st_shndx == SHN_UNDEF) continue;
            symbols.push_back({image.data() + names.sh_offset + symbol.st_name, ELF64_ST_TYPE(symbol.st_info),
                               ELF64_ST_BIND(symbol.st_info)});
        }
    }
    return symbols;
}

TEST(HostLibrary, ExportsOnlyTheLibrarysCFunctions) {
    const std::vector<DynamicSymbol> symbols = DefinedDynamicSymbols(ReadBytes(ZNWLAN_SHARED_LIBRARY));
    std::set<std::string> exported;
    for (const auto& symbol : symbols) {
        if (symbol.binding == STB_LOCAL) continue;
        EXPECT_EQ(kExports.count(symbol.name), 1u) << "exported by the library: " << symbol.name;
        EXPECT_EQ(symbol.type, unsigned(STT_FUNC)) << symbol.name;
        EXPECT_EQ(symbol.binding, unsigned(STB_GLOBAL)) << symbol.name;
        exported.insert(symbol.name);
    }
    for (const char* name : {"ZNAPIWLAN_Init", "ZNAPIWLAN_Close", "ZNAPIWLAN_SetPower", "ZNAPIWLAN_GetPower"})
        EXPECT_EQ(exported.count(name), 1u) << "not exported: " << name;
}

}  // namespace
