// Each export on a simulated handheld with 20 profiles, in memory. Beside the time, the
// registry work one call costs: key opens, value queries and value sets.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>

#include "twenty_profiles.h"

namespace {

using znwlan_bench::kPassphrase;
using znwlan_bench::kProfiles;
using znwlan_bench::ProfileName;
using znwlan_bench::TwentyProfiles;

constexpr int32_t kTrue = 1;  // the success of Init, Close, SetPower and GetPower

// Runs call once to see that it succeeds (a failing export would be measured on its
// shortcut), then times it and reports its registry work per call.
template <typename Call>
void Measure(benchmark::State& state, int32_t success, Call call) {
    TwentyProfiles handheld;
    const int32_t first = call();
    if (first != success) {
        state.SkipWithError(("the export returned " + std::to_string(first)).c_str());
        return;
    }
    const sim::Registry::Counters before = handheld.device.registry.counters;
    for (auto _ : state) benchmark::DoNotOptimize(call());
    const sim::Registry::Counters& after = handheld.device.registry.counters;
    const auto perCall = [&](uint64_t sinceStart) { return benchmark::Counter(double(sinceStart), benchmark::Counter::kAvgIterations); };
    state.counters["opens"] = perCall(after.opens - before.opens);
    state.counters["queries"] = perCall(after.queries - before.queries);
    state.counters["sets"] = perCall(after.sets - before.sets);
}

void BM_Init(benchmark::State& state) {
    Measure(state, kTrue, [] { return ZNAPIWLAN_Init(); });
}
void BM_Close(benchmark::State& state) {
    Measure(state, kTrue, [] { return ZNAPIWLAN_Close(); });
}
void BM_SetPower(benchmark::State& state) {
    Measure(state, kTrue, [] { return ZNAPIWLAN_SetPower(3); });
}
void BM_GetPower(benchmark::State& state) {
    Measure(state, kTrue, [] {
        uint32_t value = 0;
        return ZNAPIWLAN_GetPower(&value);
    });
}
void BM_GetAllConfigName(benchmark::State& state) {
    Measure(state, RADIO_SUCCESS, [] {
        int32_t count = 0;
        ConfigNameList list{};
        return ZNAPIWLAN_GetAllConfigName(&count, &list);
    });
}
void BM_GetCurrentConfig(benchmark::State& state) {
    Measure(state, RADIO_SUCCESS, [] {
        int32_t index = 0;
        char16_t name[33];
        return ZNAPIWLAN_GetCurrentConfig(&index, name);
    });
}
void BM_GetCurrentAPInfo(benchmark::State& state) {
    Measure(state, RADIO_SUCCESS, [] {
        CurrentApInfo info{};
        return ZNAPIWLAN_GetCurrentAPInfo(&info);
    });
}
// The last profile of the list: the longest search by name.
void BM_ActiveConfig(benchmark::State& state) {
    const std::u16string last = ProfileName(kProfiles);
    Measure(state, RADIO_SUCCESS, [&] { return ZNAPIWLAN_ActiveConfig(last.c_str()); });
}
// The stored profile of that SSID is reused, its key set and the profile activated.
void BM_ConnectAP(benchmark::State& state) {
    const std::u16string last = ProfileName(kProfiles);
    Measure(state, RADIO_SUCCESS, [&] { return ZNAPIWLAN_ConnectAP(last.c_str(), kPassphrase, ZNWLAN_SECURITY_PSK); });
}
// The second profile is deleted, which moves the 18 after it down, and added again at the
// end, so the list keeps 20 profiles and the active first one stays where it is.
void BM_DeleteThenAddConfig(benchmark::State& state) {
    std::deque<std::u16string> order;
    for (int n = 1; n <= kProfiles; ++n) order.push_back(ProfileName(n));
    Measure(state, RADIO_SUCCESS, [&] {
        const std::u16string name = order[1];
        const int32_t deleted = ZNAPIWLAN_DeleteConfig(name.c_str());
        if (deleted != RADIO_SUCCESS) return deleted;
        order.erase(order.begin() + 1);
        const AddConfigInfo info = znwlan_bench::ProfileInfo(name);
        const int32_t added = ZNAPIWLAN_AddConfig(name.c_str(), &info);
        if (added == RADIO_SUCCESS) order.push_back(name);
        return added;
    });
}
void BM_ExportConfig(benchmark::State& state) {
    Measure(state, RADIO_SUCCESS, [] { return ZNAPIWLAN_ExportConfig(); });
}
void BM_ImportConfig(benchmark::State& state) {
    bool exported = false;
    Measure(state, RADIO_SUCCESS, [&] {
        if (!exported) {  // the backup files to restore from, made by the first call
            exported = true;
            if (const int32_t result = ZNAPIWLAN_ExportConfig(); result != RADIO_SUCCESS) return result;
        }
        return ZNAPIWLAN_ImportConfig();
    });
}
void BM_RadioDisableThenEnable(benchmark::State& state) {
    Measure(state, RADIO_SUCCESS, [] {
        const int32_t off = ZNAPIWLAN_RadioDisable();
        return off != RADIO_SUCCESS ? off : ZNAPIWLAN_RadioEnable();
    });
}
void BM_RadioReconnect(benchmark::State& state) {
    Measure(state, RADIO_SUCCESS, [] { return ZNAPIWLAN_RadioReconnect(); });
}

BENCHMARK(BM_Init);
BENCHMARK(BM_Close);
BENCHMARK(BM_SetPower);
BENCHMARK(BM_GetPower);
BENCHMARK(BM_GetAllConfigName);
BENCHMARK(BM_GetCurrentConfig);
BENCHMARK(BM_GetCurrentAPInfo);
BENCHMARK(BM_ActiveConfig);
BENCHMARK(BM_ConnectAP);
BENCHMARK(BM_DeleteThenAddConfig);
BENCHMARK(BM_ExportConfig);
BENCHMARK(BM_ImportConfig);
BENCHMARK(BM_RadioDisableThenEnable);
BENCHMARK(BM_RadioReconnect);

}  // namespace

BENCHMARK_MAIN();
