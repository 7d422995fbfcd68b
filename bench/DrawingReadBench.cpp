// Reading a DXF drawing of 3D faces, ASCII and binary, against reading the same files
// plainly: its lines with std::getline, its bytes in blocks; and only its groups. A read
// also reports the memory the read scene holds per entity, at 10 MB and at 100 MB, which
// stays the same when memory grows linearly with the entities.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchScenes.h"
#include "dxf/DrawingFile.h"
#include "dxf/GroupReader.h"
#include "tests/dxf/DrawingHelpers.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr std::int64_t kMegabyte = 1'000'000;

struct Drawing {
    std::string path;
    std::int64_t entities = 0;
    std::int64_t bytes = 0;
};

// 3D faces with handles on ten layers, colours of all numbers, coordinates as CAD
// programs write them.
std::string AsciiDrawing(std::int64_t bytes, std::int64_t& entities) {
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    char face[512];
    for (entities = 0; static_cast<std::int64_t>(text.size()) < bytes; ++entities) {
        const double x = static_cast<double>(entities % 1000) * 1.25;
        const double y = static_cast<double>(entities / 1000) * 0.75;
        const int length = std::snprintf(
            face, sizeof face,
            "0\n3DFACE\n5\n%llX\n8\nLayer %d\n62\n%d\n10\n%.6f\n20\n%.6f\n30\n0.0\n11\n%.6f\n21\n%.6f\n31\n0.0\n"
            "12\n%.6f\n22\n%.6f\n32\n2.5\n13\n%.6f\n23\n%.6f\n33\n2.5\n",
            static_cast<unsigned long long>(entities + 0x100), static_cast<int>(entities % 10),
            static_cast<int>(entities % 255 + 1), x, y, x + 1.25, y, x + 1.25, y, x, y);
        text.append(face, static_cast<std::size_t>(length));
    }
    return text + "0\nENDSEC\n0\nEOF\n";
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The drawing of about that many megabytes, written once.
const Drawing& DrawingFile(std::int64_t megabytes, bool binary) {
    static std::map<std::pair<std::int64_t, bool>, Drawing> made;
    Drawing& drawing = made[{megabytes, binary}];
    if (!drawing.path.empty()) return drawing;
    std::string bytes = AsciiDrawing(megabytes * kMegabyte, drawing.entities);
    if (binary) bytes = dxftest::ToBinary(bytes, true);
    drawing.path = bench::TempPath("drawing-" + std::to_string(megabytes) + (binary ? "mb-binary.dxf" : "mb.dxf"));
    drawing.bytes = static_cast<std::int64_t>(bytes.size());
    Write(drawing.path, bytes);
    return drawing;
}

const Drawing& AsciiFile(std::int64_t megabytes = 100) { return DrawingFile(megabytes, false); }
const Drawing& BinaryFile(std::int64_t megabytes = 100) { return DrawingFile(megabytes, true); }

std::size_t HeapInUse() {
#if defined(__GLIBC__)
    // Large blocks the allocator maps on their own count apart from its heap.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

void ReadDrawing(benchmark::State& state, const Drawing& drawing) {
    double bytesPerEntity = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        dxf::DrawingReadResult read = dxf::ReadDrawingFile(drawing.path);
        if (!read) state.SkipWithError(read.error.Text().c_str());
        // The scene's pages are heap blocks too, so the heap holds the whole scene.
        bytesPerEntity = static_cast<double>(HeapInUse() - before) / static_cast<double>(drawing.entities);
        state.PauseTiming();
        read = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * drawing.bytes);
    state.counters["entities"] = static_cast<double>(drawing.entities);
    state.counters["scene_bytes_per_entity"] = bytesPerEntity;
}

// The argument: megabytes of ASCII text the drawing is made from.
void BM_ReadAsciiDrawing(benchmark::State& state) { ReadDrawing(state, AsciiFile(state.range(0))); }
void BM_ReadBinaryDrawing(benchmark::State& state) { ReadDrawing(state, BinaryFile(state.range(0))); }

// Only the groups, without entities or scene: what the file format itself costs.
void ScanGroups(benchmark::State& state, const Drawing& drawing) {
    for (auto _ : state) {
        dxf::FileSource source;
        if (source.Open(drawing.path) != 0) state.SkipWithError("cannot open the drawing");
        dxf::GroupReader reader(source);
        std::int64_t groups = 0;
        while (reader.Next()) ++groups;
        benchmark::DoNotOptimize(groups);
    }
    state.SetBytesProcessed(state.iterations() * drawing.bytes);
}

void BM_ScanAsciiGroups(benchmark::State& state) { ScanGroups(state, AsciiFile()); }
void BM_ScanBinaryGroups(benchmark::State& state) { ScanGroups(state, BinaryFile()); }

// The baseline of the ASCII reader: every line of the file, and nothing done with it.
void BM_GetlineAsciiDrawing(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(AsciiFile().path, std::ios::binary);
        std::string line;
        std::int64_t lines = 0;
        while (std::getline(in, line)) ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * AsciiFile().bytes);
}

// The baseline of the binary reader: its bytes in blocks of the reader's size.
void BM_PlainReadBinaryDrawing(benchmark::State& state) {
    std::vector<char> block(std::size_t{1} << 20);
    for (auto _ : state) {
        std::FILE* file = std::fopen(BinaryFile().path.c_str(), "rb");
        std::size_t total = 0;
        std::size_t got = 0;
        while ((got = std::fread(block.data(), 1, block.size(), file)) > 0) total += got;
        std::fclose(file);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * BinaryFile().bytes);
}

BENCHMARK(BM_ReadAsciiDrawing)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAsciiGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetlineAsciiDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBinaryDrawing)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanBinaryGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadBinaryDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
