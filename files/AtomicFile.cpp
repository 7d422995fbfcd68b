#include "files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <memory>

namespace files {
namespace {

// Links followed before giving up, as the system itself does.
constexpr int kMaxLinks = 40;

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Joined(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// What a path leads to once its symbolic links are followed.
struct Target {
    // The file itself, in its canonical folder.
    std::string path;
    bool exists = false;
    // Written in place: not a regular file, or reached through the names of open
    // descriptors in /proc, which stand for whatever the descriptor is.
    bool direct = false;
    struct stat status {};
    // errno when the path leads nowhere that can be written.
    int error = 0;
};

std::string Canonical(const std::string& folder, int& error) {
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(folder.c_str(), nullptr), &std::free);
    if (!resolved) {
        error = errno;
        return std::string();
    }
    return resolved.get();
}

Target Resolve(const std::string& path) {
    Target target;
    std::string current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        const std::string folder = Canonical(FolderOf(current), target.error);
        if (target.error != 0) return target;
        if (folder == "/proc" || folder.rfind("/proc/", 0) == 0) {
            target.direct = true;
            return target;
        }
        target.path = Joined(folder, NameOf(current));
        if (lstat(target.path.c_str(), &target.status) != 0) {
            if (errno != ENOENT) target.error = errno;
            return target;
        }
        if (!S_ISLNK(target.status.st_mode)) {
            target.exists = true;
            target.direct = !S_ISREG(target.status.st_mode) && !S_ISDIR(target.status.st_mode);
            return target;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t length = readlink(target.path.c_str(), link.data(), link.size());
        if (length < 0) {
            target.error = errno;
            return target;
        }
        link.resize(static_cast<std::size_t>(length));
        current = !link.empty() && link[0] == '/' ? link : Joined(folder, link);
    }
    target.error = ELOOP;
    return target;
}

// The temporary file in progress, for the signal handler: set only while no signal
// handler of ours can run half-way through a change of it.
std::string pendingTemporary;
volatile std::sig_atomic_t temporaryPending = 0;

const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kEndingCount = sizeof kEndingSignals / sizeof kEndingSignals[0];
struct sigaction earlierActions[kEndingCount];

void RemoveTemporaryAndEnd(int signal) {
    if (temporaryPending) unlink(pendingTemporary.c_str());
    temporaryPending = 0;
    for (int i = 0; i < kEndingCount; ++i) {
        if (kEndingSignals[i] == signal) sigaction(signal, &earlierActions[i], nullptr);
    }
    // Delivered with the earlier action once this handler returns.
    raise(signal);
}

// For the time of one write: the ending signals remove the temporary file first (those
// the process ignores stay ignored), and a file past the size limit fails with EFBIG
// instead of ending the process.
class WriteSignals {
public:
    WriteSignals() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &earlierSizeAction_);
        for (int i = 0; i < kEndingCount; ++i) {
            sigaction(kEndingSignals[i], nullptr, &earlierActions[i]);
            if (earlierActions[i].sa_handler == SIG_IGN) continue;
            struct sigaction remove {};
            remove.sa_handler = RemoveTemporaryAndEnd;
            sigfillset(&remove.sa_mask);
            sigaction(kEndingSignals[i], &remove, nullptr);
        }
    }
    ~WriteSignals() {
        temporaryPending = 0;
        for (int i = 0; i < kEndingCount; ++i) sigaction(kEndingSignals[i], &earlierActions[i], nullptr);
        sigaction(SIGXFSZ, &earlierSizeAction_, nullptr);
    }
    WriteSignals(const WriteSignals&) = delete;
    WriteSignals& operator=(const WriteSignals&) = delete;

    static void Pending(const std::string& temporary) {
        temporaryPending = 0;
        pendingTemporary = temporary;
        temporaryPending = 1;
    }
    static void Done() { temporaryPending = 0; }

private:
    struct sigaction earlierSizeAction_ {};
};

class BlockedSignals {
public:
    BlockedSignals() {
        sigset_t ending;
        sigemptyset(&ending);
        for (const int signal : kEndingSignals) sigaddset(&ending, signal);
        sigprocmask(SIG_BLOCK, &ending, &earlier_);
    }
    ~BlockedSignals() {
        const int number = errno;
        sigprocmask(SIG_SETMASK, &earlier_, nullptr);
        errno = number;
    }
    BlockedSignals(const BlockedSignals&) = delete;
    BlockedSignals& operator=(const BlockedSignals&) = delete;

private:
    sigset_t earlier_{};
};

// Created exclusively, so that no file or link of that name is ever written through.
int CreateTemporary(const std::string& target, std::string& temporary) {
    static unsigned counter = 0;
    const std::string stem = Joined(FolderOf(target), "." + NameOf(target) + "." + std::to_string(getpid()));
    for (int attempt = 0; attempt < 1000; ++attempt) {
        temporary = stem + "-" + std::to_string(++counter) + ".tmp";
        // 0666: the umask decides, as for any new file.
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The replacement keeps what it can of the old file's permissions and owner.
void TakeOver(int fd, const struct stat& old) {
    (void)fchmod(fd, old.st_mode & 07777);
    if (old.st_uid != geteuid() || old.st_gid != getegid()) (void)fchown(fd, old.st_uid, old.st_gid);
}

FileError SyncFolder(const std::string& folder, const std::string& path) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return SystemError(FileErrorKind::Replace, errno, path);
    // Some file systems cannot sync a folder; the rename is as safe as they make it.
    const bool synced = fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    const int number = errno;
    close(fd);
    return synced ? FileError() : SystemError(FileErrorKind::Replace, number, path);
}

// Runs produce on fd, syncs when it is a file, closes it.
FileError WriteDescriptor(int fd, const std::string& path,
                          const std::function<FileError(std::FILE*)>& produce, bool sync) {
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        FileError error = SystemError(FileErrorKind::Write, errno, path);
        close(fd);
        return error;
    }
    FileError error = WriteToStream(file, path, produce);
    if (!error && sync && fsync(fd) != 0) error = SystemError(FileErrorKind::Write, errno, path);
    errno = 0;
    if (std::fclose(file) != 0 && !error) error = SystemError(FileErrorKind::Write, errno, path);
    return error;
}

FileError WriteDirectly(const std::string& path,
                        const std::function<FileError(std::FILE*)>& produce) {
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return SystemError(FileErrorKind::Open, errno, path);
    struct stat status {};
    const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    return WriteDescriptor(fd, path, produce, regular);
}

FileError Refusal(const Target& target, const std::string& path) {
    if (S_ISDIR(target.status.st_mode)) return SystemError(FileErrorKind::Replace, EISDIR, path);
    FileError error = SystemError(FileErrorKind::Replace, 0, path);
    error.detail = "cannot replace it: it has " + std::to_string(target.status.st_nlink) +
                   " hard links, which a new file would part; write to another name";
    return error;
}

FileError WriteThroughTemporary(const Target& target, const std::string& path,
                                const std::function<FileError(std::FILE*)>& produce) {
    std::string temporary;
    int fd = -1;
    {
        // No ending signal between the file's creation and its note for the handler.
        const BlockedSignals blocked;
        fd = CreateTemporary(target.path, temporary);
        if (fd >= 0) WriteSignals::Pending(temporary);
    }
    if (fd < 0) return SystemError(FileErrorKind::CreateTemporary, errno, path);
    if (target.exists) TakeOver(fd, target.status);
    FileError error = WriteDescriptor(fd, path, produce, true);
    if (!error && rename(temporary.c_str(), target.path.c_str()) != 0)
        error = SystemError(FileErrorKind::Replace, errno, path);
    if (error) {
        unlink(temporary.c_str());
        return error;
    }
    WriteSignals::Done();
    return SyncFolder(FolderOf(target.path), path);
}

}  // namespace

bool WritesInPlace(const std::string& path) { return Resolve(path).direct; }

FileError WriteFileAtomically(const std::string& path,
                              const std::function<FileError(std::FILE*)>& produce) {
    const Target target = Resolve(path);
    if (target.error != 0) return SystemError(FileErrorKind::CreateTemporary, target.error, path);
    const WriteSignals signals;
    if (target.direct) return WriteDirectly(path, produce);
    if (target.exists && (S_ISDIR(target.status.st_mode) || target.status.st_nlink > 1))
        return Refusal(target, path);
    return WriteThroughTemporary(target, path, produce);
}

}  // namespace files
