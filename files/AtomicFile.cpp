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

// The longest file name the folder takes; the usual 255 when the system does not say.
std::size_t NameLimit(const std::string& folder) {
    const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

// ".NAME.PID-N.tmp" beside target, NAME cut (at a character's start) so that the whole
// stays within the folder's limit: a target of up to that limit gets one as well.
std::string TemporaryName(const std::string& target, unsigned counter) {
    const std::string folder = FolderOf(target);
    const std::string suffix = "." + std::to_string(getpid()) + "-" + std::to_string(counter) + ".tmp";
    std::string name = NameOf(target);
    const std::size_t room = NameLimit(folder) - 1 - suffix.size();
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return Joined(folder, "." + name + suffix);
}

// Gives names to the tries of a temporary name, none used twice in the process.
template <typename Try>
int WithTemporaryName(const std::string& target, std::string& temporary, Try attempt) {
    static unsigned counter = 0;
    for (int tries = 0; tries < 1000; ++tries) {
        temporary = TemporaryName(target, ++counter);
        const int result = attempt(temporary);
        if (result >= 0 || errno != EEXIST) return result;
    }
    errno = EEXIST;
    return -1;
}

// The mode a new file starts with: the old file's, so that its content is never open to
// more readers than before, even for a moment; the umask's for a new one.
mode_t CreationMode(const Target& target) {
    return target.exists ? target.status.st_mode & 0777 : 0666;
}

// Created exclusively, so that no file or link of that name is ever written through.
int CreateNamedTemporary(const Target& target, std::string& temporary) {
    return WithTemporaryName(target.path, temporary, [&](const std::string& name) {
        return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, CreationMode(target));
    });
}

// A file in the target's folder that has no name until it is linked in, so that a
// process killed while writing it leaves nothing behind; -1 where the system or the
// file system has no such files, or no way to link one in without privileges.
int CreateUnnamedTemporary(const Target& target) {
#ifdef O_TMPFILE
    if (access("/proc/self/fd", X_OK) != 0) return -1;
    return open(FolderOf(target.path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, CreationMode(target));
#else
    (void)target;
    return -1;
#endif
}

// Gives the unnamed file of fd the name path; fails with EEXIST when path is taken.
int LinkUnnamed(int fd, const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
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

// Runs produce on fd, syncs when it is a file, closes it unless keepOpen.
FileError WriteDescriptor(int fd, const std::string& path,
                          const std::function<FileError(std::FILE*)>& produce, bool sync,
                          bool keepOpen = false) {
    const int own = keepOpen ? dup(fd) : fd;
    if (own < 0) return SystemError(FileErrorKind::Write, errno, path);
    std::FILE* file = fdopen(own, "wb");
    if (!file) {
        FileError error = SystemError(FileErrorKind::Write, errno, path);
        close(own);
        return error;
    }
    FileError error = WriteToStream(file, path, produce);
    if (!error && sync && fsync(own) != 0) error = SystemError(FileErrorKind::Write, errno, path);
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

// What refuses to replace an existing file before anything is written.
FileError Refusal(const Target& target, const std::string& path) {
    if (!target.exists || target.direct) return FileError();
    if (S_ISDIR(target.status.st_mode)) return SystemError(FileErrorKind::Replace, EISDIR, path);
    if (target.status.st_nlink > 1) {
        FileError error = SystemError(FileErrorKind::Replace, 0, path);
        error.detail = "cannot replace it: it has " + std::to_string(target.status.st_nlink) +
                       " hard links, which a new file would part; write to another name";
        return error;
    }
    // As cp and the shell's > refuse a file its owner made read-only: the rename would
    // not ask. Root may, as with them.
    if (faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
        return SystemError(FileErrorKind::Replace, errno, path);
    return FileError();
}

// Gives the finished temporary file its place: a new target is linked in under its own
// name, which is atomic and fails if the name was taken meanwhile; otherwise it gets a
// name beside the target, for only as long as the rename over the target takes.
FileError PlaceUnnamed(int fd, const Target& target, const std::string& path) {
    if (!target.exists) {
        if (LinkUnnamed(fd, target.path) == 0) return FileError();
        if (errno != EEXIST) return SystemError(FileErrorKind::Replace, errno, path);
    }
    std::string temporary;
    {
        const BlockedSignals blocked;
        if (WithTemporaryName(target.path, temporary, [&](const std::string& name) { return LinkUnnamed(fd, name); }) != 0)
            return SystemError(FileErrorKind::CreateTemporary, errno, path);
        WriteSignals::Pending(temporary);
    }
    if (rename(temporary.c_str(), target.path.c_str()) != 0) {
        FileError error = SystemError(FileErrorKind::Replace, errno, path);
        unlink(temporary.c_str());
        return error;
    }
    return FileError();
}

FileError WriteUnnamed(int fd, const Target& target, const std::string& path,
                       const std::function<FileError(std::FILE*)>& produce) {
    if (target.exists) TakeOver(fd, target.status);
    FileError error = WriteDescriptor(fd, path, produce, true, true);
    if (!error) error = PlaceUnnamed(fd, target, path);
    close(fd);
    if (error) return error;
    WriteSignals::Done();
    return SyncFolder(FolderOf(target.path), path);
}

FileError WriteNamed(const Target& target, const std::string& path,
                     const std::function<FileError(std::FILE*)>& produce) {
    std::string temporary;
    int fd = -1;
    {
        // No ending signal between the file's creation and its note for the handler.
        const BlockedSignals blocked;
        fd = CreateNamedTemporary(target, temporary);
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

FileError WriteThroughTemporary(const Target& target, const std::string& path,
                                const std::function<FileError(std::FILE*)>& produce) {
    const int unnamed = CreateUnnamedTemporary(target);
    if (unnamed >= 0) return WriteUnnamed(unnamed, target, path, produce);
    // The file system has no unnamed files; a folder that cannot be written fails below.
    return WriteNamed(target, path, produce);
}

}  // namespace

bool WritesInPlace(const std::string& path) { return Resolve(path).direct; }

bool CanWriteOver(std::FILE* stream) {
    const int fd = fileno(stream);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_APPEND) == 0;
}

FileError WriteFileAtomically(const std::string& path,
                              const std::function<FileError(std::FILE*)>& produce) {
    const Target target = Resolve(path);
    if (target.error != 0) return SystemError(FileErrorKind::CreateTemporary, target.error, path);
    if (FileError refused = Refusal(target, path)) return refused;
    const WriteSignals signals;
    if (target.direct) return WriteDirectly(path, produce);
    return WriteThroughTemporary(target, path, produce);
}

FileError RefusalToWrite(const std::string& path) {
    const Target target = Resolve(path);
    if (target.error != 0) return SystemError(FileErrorKind::CreateTemporary, target.error, path);
    return Refusal(target, path);
}

}  // namespace files
