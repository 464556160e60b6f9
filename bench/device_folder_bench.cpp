// What sharing a device folder costs one export: the folder's lock and the look at whether
// another program saved, and, when one did, catching up with its registry.reg and
// runtime.json. Measured on GetPower, whose own work is one registry read, on a folder with
// 20 profiles, beside the same export on a handheld in memory and beside the floor of any
// such sharing: the folder's lock, an lstat of each of its three files, the unlock.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "devicefolder/device_folder.h"
#include "devicefolder/device_host.h"
#include "support/temp_folder.h"
#include "twenty_profiles.h"

namespace {

using devicefolder::DeviceFolder;
using znwlan_bench::Require;

// A folder written from the 20-profile handheld, with the exports bracketed as a program on
// it has them.
struct TwentyProfileFolder {
    testsupport::TempFolder temp;
    std::unique_ptr<devicefolder::DeviceHost> host;

    TwentyProfileFolder() {
        std::string error;
        Require(DeviceFolder::Init(temp / "handheld", &error) != nullptr, "DeviceFolder::Init");
        {
            znwlan_bench::TwentyProfiles handheld;
            auto writer = DeviceFolder::Open(temp / "handheld", &error);
            Require(writer && writer->enter(&error), "DeviceFolder::Open");
            std::swap(writer->device().registry.root(), handheld.device.registry.root());
            ++writer->device().registry.changeCount;
            Require(writer->leave(&error), "saving the 20 profiles");
        }
        host = std::make_unique<devicefolder::DeviceHost>(temp / "handheld");
        Require(host->open(&error), "opening the folder");
        host->install();
        Require(ZNAPIWLAN_Init() == 1, "ZNAPIWLAN_Init");
    }
};

int32_t GetPower() {
    uint32_t value = 0;
    return ZNAPIWLAN_GetPower(&value);
}

void BM_GetPowerInMemory(benchmark::State& state) {
    znwlan_bench::TwentyProfiles handheld;
    for (auto _ : state) benchmark::DoNotOptimize(GetPower());
}

void BM_FloorLockLookUnlock(benchmark::State& state) {
    TwentyProfileFolder shared;
    const std::filesystem::path dir = shared.temp / "handheld";
    const std::string files[] = {(dir / "registry.reg").string(), (dir / "runtime.json").string(),
                                 (dir / "device.json").string()};
    const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Require(folder >= 0, "opening the folder");
    for (auto _ : state) {
        ::flock(folder, LOCK_EX);
        for (const std::string& file : files) {
            struct stat info {};
            benchmark::DoNotOptimize(::lstat(file.c_str(), &info));
        }
        ::flock(folder, LOCK_UN);
    }
    ::close(folder);
}

void BM_GetPowerOnAFolderNobodyElseChanged(benchmark::State& state) {
    TwentyProfileFolder shared;
    for (auto _ : state) benchmark::DoNotOptimize(GetPower());
}

// Before each call another program changes the power setting: the call reads both files
// again and brings the device up to date.
void BM_GetPowerOnAFolderAnotherProgramChanged(benchmark::State& state) {
    TwentyProfileFolder shared;
    std::string error;
    auto other = DeviceFolder::Open(shared.temp / "handheld", &error);
    Require(other != nullptr, "DeviceFolder::Open");
    uint32_t power = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Require(other->enter(&error), "the other program's export");
        other->device().registry.setDword("QARN\\WirelessPower", "WLANPower", ++power);
        ++other->device().registry.changeCount;
        Require(other->leave(&error), "the other program's save");
        state.ResumeTiming();
        benchmark::DoNotOptimize(GetPower());
    }
}

BENCHMARK(BM_GetPowerInMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorLockLookUnlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetPowerOnAFolderNobodyElseChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetPowerOnAFolderAnotherProgramChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
