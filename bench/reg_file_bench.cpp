// A device folder's registry.reg with 20 profiles: read and parsed when a program opens the
// device, formatted and written atomically when an export changed the registry.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "devicefolder/reg_file.h"
#include "support/temp_folder.h"
#include "twenty_profiles.h"

namespace {

using znwlan_bench::Require;

// Holds the 20-profile registry both as a file and, reloaded, in memory. The folder must be
// declared before the file path, whose initializer uses it.
struct RegistryFile {
    testsupport::TempFolder folder;
    std::filesystem::path file = folder / "registry.reg";
    sim::Registry saved;

    RegistryFile() {
        znwlan_bench::TwentyProfiles handheld;
        std::string error;
        Require(devicefolder::SaveRegFile(file, handheld.device.registry, &error), "SaveRegFile");
        // The reloaded copy must equal the source, so a lossy round trip aborts before anything is
        // timed.
        Require(devicefolder::LoadRegFile(file, saved, &error) && saved == handheld.device.registry, "LoadRegFile");
    }
};

void BM_LoadRegFile(benchmark::State& state) {
    RegistryFile reg;
    for (auto _ : state) {
        // A fresh registry per iteration keeps each load from starting on the previous one's keys;
        // constructing and destroying it count in the time.
        sim::Registry loaded;
        benchmark::DoNotOptimize(devicefolder::LoadRegFile(reg.file, loaded, nullptr));
    }
    state.counters["bytes"] = double(std::filesystem::file_size(reg.file));
}
void BM_ParseRegFile(benchmark::State& state) {
    RegistryFile reg;
    // Read once outside the loop, so the timing covers parsing without file access.
    const std::string bytes = testsupport::ReadBytes(reg.file);
    for (auto _ : state) {
        sim::Registry parsed;
        benchmark::DoNotOptimize(devicefolder::ParseRegFile(bytes, parsed, nullptr));
    }
}
void BM_FormatRegFile(benchmark::State& state) {
    RegistryFile reg;
    for (auto _ : state) benchmark::DoNotOptimize(devicefolder::FormatRegFile(reg.saved));
}
void BM_SaveRegFile(benchmark::State& state) {
    RegistryFile reg;
    // The constructor already created this file, so every iteration saves over an existing one.
    for (auto _ : state) benchmark::DoNotOptimize(devicefolder::SaveRegFile(reg.file, reg.saved, nullptr));
}
// What a program that changes the registry pays for the file: one load and one save.
void BM_LoadAndSaveRegFile(benchmark::State& state) {
    RegistryFile reg;
    for (auto _ : state) {
        sim::Registry loaded;
        // A failed load aborts here; otherwise the save would be timed on a registry that was not
        // fully read.
        Require(devicefolder::LoadRegFile(reg.file, loaded, nullptr), "LoadRegFile");
        benchmark::DoNotOptimize(devicefolder::SaveRegFile(reg.file, loaded, nullptr));
    }
}

BENCHMARK(BM_LoadRegFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseRegFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormatRegFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveRegFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAndSaveRegFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
