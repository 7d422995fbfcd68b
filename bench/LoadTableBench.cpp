// Reading the 100 MB table (a million lines, verbose off) against plain reads of the
// same file: the line-reading loop the reader stands in for, and raw blocks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchScenes.h"
#include "scene/MemoryHost.h"
#include "translate/Chromabind.h"

namespace {

constexpr std::int64_t kLines = 1000000;
// Holds only while BigTable writes lines of exactly 100 bytes; the throughput of all three
// benchmarks is computed from it, not from what was read.
constexpr std::int64_t kBytes = 100 * kLines;

// The path is a local static, so the first call writes the file and later calls in the process
// only return its name.
const std::string& BigTable() {
    static const std::string path = [] {
        const std::string file = bench::TempPath("big.aci");
        std::FILE* out = std::fopen(file.c_str(), "wb");
        for (std::int64_t i = 0; i < kLines; ++i) {
            const std::string number = std::to_string(i % 300);
            // The padding shrinks as the number grows, which keeps the length fixed: for i = 27 it
            // is 96 times 'b' (27 % 26 = 1), a tab, "27" and a line end, 96 + 1 + 2 + 1 = 100
            // bytes.
            const std::string line = std::string(98 - number.size(), static_cast<char>('a' + i % 26)) +
                                     "\t" + number + "\n";
            std::fwrite(line.data(), 1, line.size(), out);
        }
        std::fclose(out);
        return file;
    }();
    return path;
}

void BM_LoadTable(benchmark::State& state) {
    scene::Scene scene;
    scene::MemoryHost host(scene);
    bench::YesWindows windows(BigTable());
    Chromabind core(windows);
    core.ip = &host;
    core.options.verbose = 0;
    for (auto _ : state) {
        // Stands inside the timed loop, so the cost of the reset counts in the figure.
        core.ResetTable();
        benchmark::DoNotOptimize(core.LoadTable(nullptr));
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_PlainReadLines(benchmark::State& state) {
    for (auto _ : state) {
        std::FILE* file = std::fopen(BigTable().c_str(), "rb");
        // Room for the 100 bytes of a line and the terminating zero, so one fgets takes one whole
        // line and the count is of lines, not pieces.
        char line[132];
        long lines = 0;
        while (std::fgets(line, sizeof line, file)) ++lines;
        std::fclose(file);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_PlainReadBlocks(benchmark::State& state) {
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        std::FILE* file = std::fopen(BigTable().c_str(), "rb");
        std::size_t total = 0;
        while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file)) total += got;
        std::fclose(file);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

BENCHMARK(BM_LoadTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadBlocks)->Unit(benchmark::kMillisecond);

}  // namespace
