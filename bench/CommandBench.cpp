// The command on a scene file of a million nodes: reading, translating and writing in
// this process, and the whole command in a child process with its peak memory, against
// a plain copy of the file. And the command refusing a drawing of a few bytes whose
// multiple insert asks for ten billion nodes: it must say so at once, in little memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchScenes.h"
#include "host/Hold.h"
#include "scene/MemoryHost.h"
#include "scenejson/SceneFile.h"
#include "translate/Chromabind.h"

namespace {

constexpr std::int64_t kNodes = 1000000;

const std::string& SceneFile() {
    static const std::string path = [] {
        scene::Scene scene;
        bench::BuildScene(scene, kNodes, bench::Colours::Drawing);
        const std::string file = bench::TempPath("million.json");
        if (!scenejson::WriteSceneFile(scene, file)) std::abort();
        return file;
    }();
    return path;
}

// Every benchmark names the file before its loop: the first one made it there, untimed.
void BM_CommandRead(benchmark::State& state) {
    const std::string& file = SceneFile();
    for (auto _ : state) benchmark::DoNotOptimize(scenejson::ReadSceneFile(file));
    state.SetItemsProcessed(state.iterations() * kNodes);
}

void BM_CommandTranslate(benchmark::State& state) {
    scenejson::SceneReadResult read = scenejson::ReadSceneFile(SceneFile());
    scene::MemoryHost host(*read.scene);
    bench::YesWindows windows(bench::WriteAciTable());
    Chromabind core(windows);
    core.ip = &host;
    theHold.Clear();
    for (auto _ : state) {
        benchmark::DoNotOptimize(core.Translate(nullptr));
        bench::TakeBackUntimed(state);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}

void BM_CommandWrite(benchmark::State& state) {
    scenejson::SceneReadResult read = scenejson::ReadSceneFile(SceneFile());
    const std::string out = bench::TempPath("written.json");
    for (auto _ : state) benchmark::DoNotOptimize(scenejson::WriteSceneFile(*read.scene, out, read.record.get()));
    state.SetItemsProcessed(state.iterations() * kNodes);
}

// chromabind translate SCENE TABLE --output OUT --quiet, as a user runs it.
void BM_Command(benchmark::State& state) {
    const std::string& file = SceneFile();
    const std::string table = bench::WriteAciTable();
    const std::string out = bench::TempPath("translated.json");
    long peakKiB = 0;
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            std::freopen("/dev/null", "r", stdin);
            execl(CHROMABIND_COMMAND, "chromabind", "translate", file.c_str(), table.c_str(),
                  "--output", out.c_str(), "--quiet", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the command failed");
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
    }
    state.counters["peak_bytes_per_node"] = static_cast<double>(peakKiB) * 1024.0 / kNodes;
    state.SetItemsProcessed(state.iterations() * kNodes);
}

// 100000 x 100000 copies of one face: refused before a node of the insert is made.
void BM_CommandRefusesAHugeMultipleInsert(benchmark::State& state) {
    const std::string drawing = bench::TempPath("huge-array.dxf");
    if (std::FILE* file = std::fopen(drawing.c_str(), "wb")) {
        std::fputs("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nTREE\n0\n3DFACE\n11\n1\n22\n1\n0\nENDBLK\n0\nENDSEC\n"
                   "0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nTREE\n70\n100000\n71\n100000\n44\n1\n45\n1\n"
                   "0\nENDSEC\n0\nEOF\n",
                   file);
        std::fclose(file);
    }
    const std::string out = bench::TempPath("huge-array.json");
    long peakKiB = 0;
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            std::freopen("/dev/null", "w", stderr);
            execl(CHROMABIND_COMMAND, "chromabind", "convert", drawing.c_str(), out.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 2) state.SkipWithError("the drawing was not refused");
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
    }
    state.counters["peak_megabytes"] = static_cast<double>(peakKiB) / 1024.0;
}

// The floor of any command that reads the file and writes one as large.
void BM_CopyBaseline(benchmark::State& state) {
    const std::string& file = SceneFile();
    const std::string out = bench::TempPath("copied.json");
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        std::FILE* in = std::fopen(file.c_str(), "rb");
        std::FILE* copy = std::fopen(out.c_str(), "wb");
        while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in)) {
            std::fwrite(buffer.data(), 1, got, copy);
        }
        std::fclose(in);
        std::fclose(copy);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}

BENCHMARK(BM_CopyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CommandRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandTranslate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Command)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CommandRefusesAHugeMultipleInsert)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
