#include "scene/AtomicFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace scene {
namespace {

namespace fs = std::filesystem;

fs::path TemporaryBeside(const fs::path& target) {
    static unsigned long counter = 0;
    const auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    for (;;) {
        const std::string name = "." + target.filename().string() + "." +
                                 std::to_string(ticks % 1000000007ull) + "-" +
                                 std::to_string(++counter) + ".tmp";
        fs::path candidate = target.parent_path() / name;
        std::error_code ec;
        if (!fs::exists(candidate, ec)) return candidate;
    }
}

std::string Reason(int error) { return std::strerror(error != 0 ? error : EIO); }

}  // namespace

std::string WriteFileAtomically(const std::string& path,
                                const std::function<std::string(std::FILE*)>& produce) {
    const fs::path target(path);
    const fs::path temporary = TemporaryBeside(target);
    errno = 0;
    std::FILE* file = std::fopen(temporary.string().c_str(), "wb");
    if (!file) return path + ": cannot create a temporary file beside it: " + Reason(errno);

    std::string error = produce(file);
    errno = 0;
    const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    const int flushError = errno;
    const bool closed = std::fclose(file) == 0;
    if (error.empty() && (!flushed || !closed)) error = "cannot write: " + Reason(flushError);

    std::error_code ec;
    if (error.empty()) {
        // The new file keeps the old one's permissions; a failure here harms nothing.
        const fs::file_status old = fs::status(target, ec);
        if (!ec && fs::exists(old)) fs::permissions(temporary, old.permissions(), ec);
        fs::rename(temporary, target, ec);
        if (ec) error = "cannot replace it: " + ec.message();
    }
    if (error.empty()) return {};
    fs::remove(temporary, ec);
    return path + ": " + error;
}

}  // namespace scene
