// The floors the whole-command figures are measured against, each a process of its own
// like the command:
//   chromabind_floors lines FILE        every line of FILE with std::getline, nothing done
//   chromabind_floors copy IN OUT       IN's bytes into OUT in 1 MiB blocks
//   chromabind_floors write BYTES OUT   that many bytes into OUT in 1 MiB blocks
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 20;

int Lines(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 1;
    std::string line;
    long long lines = 0;
    while (std::getline(in, line)) ++lines;
    std::printf("%lld lines\n", lines);
    return 0;
}

int Copy(const char* from, const char* to) {
    std::FILE* in = std::fopen(from, "rb");
    std::FILE* out = std::fopen(to, "wb");
    if (in == nullptr || out == nullptr) return 1;
    std::vector<char> block(kBlock);
    std::size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), in)) > 0) std::fwrite(block.data(), 1, got, out);
    std::fclose(in);
    return std::fclose(out) == 0 ? 0 : 1;
}

int Write(long long bytes, const char* to) {
    std::FILE* out = std::fopen(to, "wb");
    if (out == nullptr) return 1;
    std::vector<char> block(kBlock, 'x');
    for (long long left = bytes; left > 0;) {
        const auto count = static_cast<std::size_t>(left < static_cast<long long>(kBlock) ? left : kBlock);
        std::fwrite(block.data(), 1, count, out);
        left -= static_cast<long long>(count);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "lines" && argc == 3) return Lines(argv[2]);
    if (what == "copy" && argc == 4) return Copy(argv[2], argv[3]);
    if (what == "write" && argc == 4) return Write(std::atoll(argv[2]), argv[3]);
    std::fprintf(stderr, "usage: %s lines FILE | copy IN OUT | write BYTES OUT\n", argv[0]);
    return 2;
}
