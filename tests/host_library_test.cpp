// libZN_WLanAPI.so as a program loads it: on the device folder that ZN_WLAN_DEVICE names,
// with its registry kept there after each export that changed it, and with the sixteen C
// exports as its only dynamic symbols.
#include <dlfcn.h>
#include <fcntl.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <set>

#include "devicefolder/device_folder.h"
#include "devicefolder/reg_file.h"
#include "support/loaded_library.h"
#include "support/temp_folder.h"

namespace {

using testsupport::AsProgram;
using testsupport::LoadedLibrary;
using testsupport::LoadLibrary;
using testsupport::ReadBytes;
using testsupport::TempFolder;

constexpr const char* kPowerKey = "QARN\\WirelessPower";

std::optional<uint32_t> SavedPower(const std::filesystem::path& dir) {
    sim::Registry reg;
    std::string error;
    if (!devicefolder::LoadRegFile(dir / "registry.reg", reg, &error)) return std::nullopt;
    return reg.dword(kPowerKey, "WLANPower");
}

// Another program's change of the folder, made the way an export makes it.
void SavePower(const std::filesystem::path& dir, uint32_t power) {
    auto folder = devicefolder::DeviceFolder::Open(dir, nullptr);
    ASSERT_TRUE(folder);
    ASSERT_TRUE(folder->enter(nullptr));
    folder->device().registry.setDword(kPowerKey, "WLANPower", power);
    ++folder->device().registry.changeCount;
    ASSERT_TRUE(folder->leave(nullptr));
}

uint32_t Power(const LoadedLibrary& library) {
    uint32_t power = 0xDEADBEEF;
    EXPECT_EQ(library.GetPower(&power), 1);
    return power;
}

TEST(HostLibrary, RunsOnTheFolderItIsGivenAndSavesTheRegistryAfterAChange) {
    TempFolder temp;
    const auto dir = temp / "handheld";
    ASSERT_TRUE(devicefolder::DeviceFolder::Init(dir, nullptr));
    SavePower(dir, 3);
    AsProgram([&] {
        ::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1);
        const LoadedLibrary library = LoadLibrary();
        EXPECT_EQ(library.Init(), 1);
        EXPECT_EQ(Power(library), 3u);  // the folder's registry, not a fresh one
        EXPECT_EQ(library.SetPower(9), 1);
        EXPECT_EQ(SavedPower(dir), 9u);

        // Another program changes the folder: the next export sees its change, and one that
        // changes nothing writes nothing.
        SavePower(dir, 5);
        const std::string saved = ReadBytes(dir / "registry.reg");
        EXPECT_EQ(Power(library), 5u);
        EXPECT_EQ(ReadBytes(dir / "registry.reg"), saved);

        // Unloading stops the application object, which says so once on the debug output.
        ASSERT_EQ(::dlclose(library.handle), 0);
        EXPECT_EQ(ReadBytes(dir / "debug.log"), "----> [ZN_WLANDLL][ExitInstance]\r\n");
    });
}

TEST(HostLibrary, RefusesAnEmptyFolderWithTheCommandThatMakesAHandheld) {
    TempFolder temp;
    const auto dir = temp / "new-handheld";
    std::filesystem::create_directory(dir);
    ::chmod(dir.c_str(), 0700);
    const std::filesystem::path stderrFile = temp / "stderr";
    AsProgram([&] {
        const int err = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, 2);
        ::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1);
        const LoadedLibrary library = LoadLibrary();
        EXPECT_EQ(library.Init(), 0);
        EXPECT_EQ(library.SetPower(7), 0);
    });
    EXPECT_EQ(ReadBytes(stderrFile), "libZN_WLanAPI: " + dir.string() +
                                         ": the folder holds no device (no registry.reg); make one with: zn-wlan device "
                                         "init " + dir.string() + "\n");
    // Nothing made in it: not a handheld, not a log.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(HostLibrary, WithoutTheVariableRunsOnAHandheldInMemory) {
    TempFolder temp;
    AsProgram([&] {
        ::unsetenv("ZN_WLAN_DEVICE");
        ASSERT_EQ(::chdir(temp.path().c_str()), 0);
        const LoadedLibrary library = LoadLibrary();
        EXPECT_EQ(library.Init(), 1);
        EXPECT_EQ(library.SetPower(7), 1);
        EXPECT_EQ(Power(library), 7u);
    });
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

// The handheld a program has in memory is in memory alone: a program killed after it exported
// its keys leaves nothing of them, nor any folder, in its temporary folder; nor does one that
// runs on a device folder.
TEST(HostLibrary, ProgramsKilledAfterInitLeaveNothingInTheirTemporaryFolder) {
    TempFolder temp;
    const auto dir = temp / "handheld";
    ASSERT_TRUE(devicefolder::DeviceFolder::Init(dir, nullptr));
    const auto programsTemp = temp / "tmp";
    std::filesystem::create_directory(programsTemp);
    constexpr int kPrograms = 20;
    for (const bool onFolder : {false, true}) {
        for (int n = 0; n < kPrograms; ++n) {
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t program = testsupport::StartProgram([&] {
                ::setenv("TMPDIR", programsTemp.c_str(), 1);
                if (onFolder) ::setenv("ZN_WLAN_DEVICE", dir.c_str(), 1);
                else ::unsetenv("ZN_WLAN_DEVICE");
                const LoadedLibrary library = LoadLibrary();
                EXPECT_EQ(library.Init(), 1);
                // The first connect on a handheld asks for a power cycle; on the folder, later ones join.
                const int32_t connected = library.ConnectAP(u"ZN-Office", u"correct horse battery", ZNWLAN_SECURITY_PSK);
                EXPECT_TRUE(connected == RADIO_POWER_CYCLE_NEEDED || connected == RADIO_SUCCESS) << connected;
                EXPECT_EQ(library.ExportConfig(), RADIO_SUCCESS);
                const char done = ::testing::Test::HasFailure() ? 2 : 1;  // then killed: it says so here
                if (::write(ready[1], &done, 1) != 1) std::abort();
                ::pause();
            });
            char done = 0;
            EXPECT_EQ(::read(ready[0], &done, 1), 1);
            EXPECT_EQ(done, 1) << "the program's checks failed (see above)";
            ::close(ready[0]);
            ::close(ready[1]);
            ::kill(program, SIGKILL);
            ::waitpid(program, nullptr, 0);
        }
        EXPECT_TRUE(std::filesystem::is_empty(programsTemp)) << (onFolder ? "on a device folder" : "on a handheld in memory");
    }
}

const std::set<std::string> kExports = {
    "ZNAPIWLAN_ActiveConfig",     "ZNAPIWLAN_AddConfig",        "ZNAPIWLAN_Close",
    "ZNAPIWLAN_ConnectAP",        "ZNAPIWLAN_DeleteConfig",     "ZNAPIWLAN_ExportConfig",
    "ZNAPIWLAN_GetAllConfigName", "ZNAPIWLAN_GetCurrentAPInfo", "ZNAPIWLAN_GetCurrentConfig",
    "ZNAPIWLAN_GetPower",         "ZNAPIWLAN_ImportConfig",     "ZNAPIWLAN_Init",
    "ZNAPIWLAN_RadioDisable",     "ZNAPIWLAN_RadioEnable",      "ZNAPIWLAN_RadioReconnect",
    "ZNAPIWLAN_SetPower",
};

struct DynamicSymbol {
    std::string name;
    unsigned type;
    unsigned binding;
};

// The defined symbols of the library's dynamic symbol table, read from the ELF file itself:
// of class 64 on a 64-bit machine, of class 32 on a 32-bit one such as the handheld's ARM.
template <typename Header, typename SectionHeader, typename Symbol>
std::vector<DynamicSymbol> DefinedDynamicSymbolsOf(const std::string& image) {
    std::vector<DynamicSymbol> symbols;
    Header header;
    if (image.size() < sizeof header) return symbols;
    std::memcpy(&header, image.data(), sizeof header);
    auto section = [&](std::size_t index) {
        SectionHeader s;
        std::memcpy(&s, image.data() + header.e_shoff + index * header.e_shentsize, sizeof s);
        return s;
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const SectionHeader table = section(i);
        if (table.sh_type != SHT_DYNSYM) continue;
        const SectionHeader names = section(table.sh_link);
        for (std::size_t at = table.sh_entsize; at + sizeof(Symbol) <= table.sh_size; at += table.sh_entsize) {
            Symbol symbol;
            std::memcpy(&symbol, image.data() + table.sh_offset + at, sizeof symbol);
            if (symbol.st_shndx == SHN_UNDEF) continue;
            // st_info packs type and binding alike in both classes.
            symbols.push_back({image.data() + names.sh_offset + symbol.st_name, unsigned(ELF32_ST_TYPE(symbol.st_info)),
                               unsigned(ELF32_ST_BIND(symbol.st_info))});
        }
    }
    return symbols;
}

// The ELF class of this test program, which the library shares.
constexpr unsigned char kOwnClass = sizeof(void*) == 4 ? ELFCLASS32 : ELFCLASS64;

std::vector<DynamicSymbol> DefinedDynamicSymbols(const std::string& image) {
    if (image.size() < EI_NIDENT || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0) return {};
    EXPECT_EQ(image[EI_CLASS], kOwnClass) << "the library's ELF class is not the program's";
    if (image[EI_CLASS] == ELFCLASS32) return DefinedDynamicSymbolsOf<Elf32_Ehdr, Elf32_Shdr, Elf32_Sym>(image);
    if (image[EI_CLASS] == ELFCLASS64) return DefinedDynamicSymbolsOf<Elf64_Ehdr, Elf64_Shdr, Elf64_Sym>(image);
    return {};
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
    EXPECT_EQ(exported, kExports);
}

}  // namespace
