/*
 * Steps a traced child from one system call stop to the next, resolves each write's descriptor
 * through /proc, and lets the caller's predicate choose where to stop.
 */
#include "HeldWrite.h"

#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path FileOf(pid_t child, unsigned long long fd) {
    std::error_code error;
    const fs::path file =
        fs::read_symlink("/proc/" + std::to_string(child) + "/fd/" + std::to_string(fd), error);
    return error ? fs::path() : file;
}

}  // namespace

bool HoldAtWrite(pid_t child, const std::function<bool(const fs::path& file)>& writes) {
    int raw = 0;
    waitpid(child, &raw, 0);
    if (!WIFSTOPPED(raw)) return false;
    // TRACESYSGOOD adds 0x80 to the signal of a system call stop, which tells it from a real
    // SIGTRAP.
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int pass = 0;
    for (;;) {
        ptrace(PTRACE_SYSCALL, child, nullptr, pass);
        waitpid(child, &raw, 0);
        if (!WIFSTOPPED(raw)) return false;
        pass = 0;
        if (WSTOPSIG(raw) != (SIGTRAP | 0x80)) {
            // Delivered by the next PTRACE_SYSCALL; with 0 there the child would never get the
            // signal.
            pass = WSTOPSIG(raw);
            continue;
        }
        __ptrace_syscall_info call{};
        ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof call, &call);
        // At entry the call has not run yet, so none of its bytes are written.
        if (call.op == PTRACE_SYSCALL_INFO_ENTRY && call.entry.nr == SYS_write &&
            writes(FileOf(child, call.entry.args[0])))
            return true;
    }
}

bool IsTemporaryFile(const fs::path& file, const fs::path& folder, const std::string& output) {
    const std::string name = file.filename().string();
    const bool unnamed = name.rfind('#', 0) == 0 && name.find(" (deleted)") != std::string::npos;
    // For the output "out.glb", a file ".out.glb.41-0.tmp" matches by its prefix.
    return file.parent_path() == folder && (unnamed || name.rfind("." + output + ".", 0) == 0);
}
