// chromabind match as a user runs it, in a child process, against the floor of any
// program that answers a line per line: a loop that reads a line and writes a digit.
// Every round runs each contestant once, so that a slow spell of the machine falls on
// all of them alike; the figures are the medians and minima over the rounds.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchScenes.h"
#include "tests/stress/ScaleScenes.h"

namespace {

constexpr std::size_t kLines = 10000000;
constexpr int kRounds = 7;
constexpr int kStartRounds = 40;

using Clock = std::chrono::steady_clock;

std::string HexColour(PackedColor colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(colour), GreenOf(colour), BlueOf(colour));
    return text;
}

// kLines random colours, "#RRGGBB" a line; with blanked, each with a blank among its
// digits, so that no line can be read, at the same length.
std::string WriteColours(const std::string& name, bool blanked) {
    const std::string path = bench::TempPath(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    std::size_t line = 0;
    for (PackedColor colour : scale::RandomColours(kLines, 11)) {
        std::string text = HexColour(colour);
        if (blanked) text[1 + line++ % 6] = ' ';
        text += '\n';
        std::fwrite(text.data(), 1, text.size(), file);
    }
    std::fclose(file);
    return path;
}

// Runs body in a child whose standard input is input (or nothing), its standard output
// and error /dev/null; answers the seconds until it ended, after checking its status.
double TimeChild(const std::string& input, const std::function<void()>& body, int wantedStatus) {
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
        const int null = open("/dev/null", O_WRONLY);
        dup2(in, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != wantedStatus) std::abort();
    return seconds;
}

std::function<void()> Command(std::vector<const char*> args) {
    return [args]() mutable {
        args.insert(args.begin(), "chromabind");
        args.push_back(nullptr);
        execv(CHROMABIND_COMMAND, const_cast<char* const*>(args.data()));
        _exit(127);
    };
}

// The floor: read a line, write a digit and a line end.
void LineDigitLoop() {
    char* line = nullptr;
    std::size_t capacity = 0;
    while (getline(&line, &capacity, stdin) > 0) {
        putc_unlocked('0' + (line[1] & 7), stdout);
        putc_unlocked('\n', stdout);
    }
    std::fflush(stdout);
    _exit(0);
}

struct Contestant {
    const char* name;
    const std::string* input;
    std::function<void()> body;
    int status;
    std::vector<double> seconds;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// Runs the contestants in turn, rounds times, and reports each one's median and minimum
// in milliseconds and, for all but the first, its ratios to the first (the floor).
void RunRounds(benchmark::State& state, std::vector<Contestant>& contestants, int rounds) {
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            for (Contestant& c : contestants) c.seconds.push_back(TimeChild(*c.input, c.body, c.status));
        }
    }
    const Contestant& floor = contestants.front();
    for (const Contestant& c : contestants) {
        const std::string name = c.name;
        state.counters[name + "_median_ms"] = Median(c.seconds) * 1e3;
        state.counters[name + "_min_ms"] = Minimum(c.seconds) * 1e3;
        if (&c == &floor) continue;
        state.counters[name + "_ratio_median"] = Median(c.seconds) / Median(floor.seconds);
        state.counters[name + "_ratio_min"] = Minimum(c.seconds) / Minimum(floor.seconds);
    }
}

// Written once per process, before the first round.
const std::string& ColoursFile() {
    static const std::string path = WriteColours("colours.txt", false);
    return path;
}

const std::string& UnreadableFile() {
    static const std::string path = WriteColours("unreadable.txt", true);
    return path;
}

// 10M lines of random colours: strict (almost none matches), not strict (every one a
// nearest search), and 10M lines none of which can be read. The rounds are the
// repetitions: the benchmark runs once.
void BM_MatchLines(benchmark::State& state) {
    std::vector<Contestant> contestants = {
        {"floor", &ColoursFile(), LineDigitLoop, 0, {}},
        {"strict", &ColoursFile(), Command({"match"}), 0, {}},
        {"not_strict", &ColoursFile(), Command({"match", "--no-strict"}), 0, {}},
        {"unreadable", &UnreadableFile(), Command({"match"}), 2, {}},
    };
    RunRounds(state, contestants, kRounds);
}
BENCHMARK(BM_MatchLines)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the start of the process to its answer, beside a program that does nothing.
void BM_MatchStart(benchmark::State& state) {
    const std::string none;
    std::vector<Contestant> contestants = {
        {"floor", &none, [] { _exit(0); }, 0, {}},
        {"exec_true", &none, [] { execl("/bin/true", "true", static_cast<char*>(nullptr)); _exit(127); }, 0, {}},
        {"match", &none, Command({"match", "#FC0000"}), 0, {}},
    };
    RunRounds(state, contestants, kStartRounds);
}
BENCHMARK(BM_MatchStart)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
