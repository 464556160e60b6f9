// What a process pays the first time it converts text in a code page: the tables read from
// the C library's converter for the names of a 20-profile handheld (NetA to NetT, and on a
// double-byte page one name in the page's script as well), beside reading a whole page,
// every pair and every unit, as every process once did on its first conversion. Each
// iteration reads tables of its own; the converter's modules stay loaded after the first.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "portable/double_byte_pages.h"
#include "sim/code_page_tables.h"
#include "twenty_profiles.h"

namespace {

using sim::CodePageTables;
using znwlan_bench::Require;

struct Names {
    std::vector<std::string> bytes;
    std::vector<std::u16string> units;
};

Names NamesOf(uint32_t page) {
    Names names;
    for (int n = 1; n <= znwlan_bench::kProfiles; ++n) {
        const std::u16string name = znwlan_bench::ProfileName(n);
        names.units.push_back(name);
        names.bytes.emplace_back(name.begin(), name.end());
    }
    for (const portable::DoubleBytePage& script : portable::kDoubleBytePages) {
        if (script.page != page) continue;
        names.units.push_back(script.name);
        names.bytes.push_back(portable::FromHex(script.nameHex));
    }
    return names;
}

int64_t Read(const CodePageTables& tables, const std::string& bytes) {
    int64_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t b = uint8_t(bytes[i]);
        sum += tables.isLead(b) && i + 1 < bytes.size() ? tables.pair(b, uint8_t(bytes[++i])) : tables.single(b);
    }
    return sum;
}

int64_t Write(const CodePageTables& tables, const std::u16string& units) {
    int64_t sum = 0;
    for (char16_t unit : units) sum += tables.bytes(unit);
    return sum;
}

void BM_FirstUseForTwentyNames(benchmark::State& state) {
    const uint32_t page = uint32_t(state.range(0));
    const Names names = NamesOf(page);
    for (auto _ : state) {
        const auto tables = CodePageTables::Read(page);
        Require(tables != nullptr, "the C library's converter for the code page");
        for (const std::string& bytes : names.bytes) benchmark::DoNotOptimize(Read(*tables, bytes));
        for (const std::u16string& units : names.units) benchmark::DoNotOptimize(Write(*tables, units));
    }
}

void BM_WholePage(benchmark::State& state) {
    const uint32_t page = uint32_t(state.range(0));
    for (auto _ : state) {
        const auto tables = CodePageTables::Read(page);
        Require(tables != nullptr, "the C library's converter for the code page");
        for (int lead = 0; lead < 256; ++lead) {
            if (!tables->isLead(uint8_t(lead))) continue;
            for (int trail = 1; trail < 256; ++trail) benchmark::DoNotOptimize(tables->pair(uint8_t(lead), uint8_t(trail)));
        }
        for (uint32_t unit = 0; unit < 0x10000; ++unit) benchmark::DoNotOptimize(tables->bytes(char16_t(unit)));
    }
}

void Pages(benchmark::internal::Benchmark* bench) {
    for (int page : {1252, 1258, 932, 936, 949, 950}) bench->Arg(page);
}

BENCHMARK(BM_FirstUseForTwentyNames)->Apply(Pages)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholePage)->Apply(Pages)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
