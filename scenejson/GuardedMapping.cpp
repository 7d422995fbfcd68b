// The guard is a handler of the bus error, installed while any mapping is guarded: a
// fault inside a guarded mapping puts zero pages over the rest of it, so that the faulting
// read and every later one read zeros; any other bus error goes on to the handler that
// was there before, or ends the process as it would have.
#include "scenejson/GuardedMapping.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>

namespace scenejson {
namespace {

// Mappings guarded at once; one more is read instead of mapped.
constexpr int kSlots = 16;

struct Slot {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> cut{false};
};

// The handler reads these, so they are plain globals, never destroyed.
Slot gSlots[kSlots];
std::atomic<std::uintptr_t> gPageSize{0};
struct sigaction gPrevious {};
std::mutex gInstalling;
int gGuarded = 0;

// Where the handler puts zero pages: the rest of the guarded mapping that holds the byte.
bool ZeroRestOf(char* byte) {
    const auto address = reinterpret_cast<std::uintptr_t>(byte);
    for (Slot& slot : gSlots) {
        const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
        const std::uintptr_t end = slot.end.load(std::memory_order_acquire);
        // A slot being taken or freed has no beginning yet, or none any more.
        if (begin == 0 || address < begin || address >= end) continue;
        const std::uintptr_t into = address % gPageSize.load();
        void* zeros = mmap(byte - into, end - address + into, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == MAP_FAILED) return false;
        slot.cut.store(true, std::memory_order_release);
        return true;
    }
    return false;
}

// A bus error that is none of ours, as if this handler had never been installed.
void PassOn(int number, siginfo_t* info, void* context) {
    if (gPrevious.sa_flags & SA_SIGINFO) {
        gPrevious.sa_sigaction(number, info, context);
        return;
    }
    const auto handler = gPrevious.sa_handler;
    if (handler != SIG_DFL && handler != SIG_IGN) {
        handler(number);
        return;
    }
    // The system's own answer: a fault that comes again once this returns ends the
    // process under the default action, and a signal sent by a program is sent again.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGBUS, &standard, nullptr);
    if (info->si_code <= 0 && handler == SIG_DFL) raise(SIGBUS);
}

void OnBusError(int number, siginfo_t* info, void* context) {
    const int saved = errno;
    // si_code above zero: a fault of this process's own, not a signal sent to it.
    const bool ours = info->si_code > 0 && ZeroRestOf(static_cast<char*>(info->si_addr));
    errno = saved;
    if (!ours) PassOn(number, info, context);
}

bool Install() {
    const std::lock_guard<std::mutex> lock(gInstalling);
    if (gGuarded == 0) {
        struct sigaction guard {};
        guard.sa_sigaction = OnBusError;
        guard.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&guard.sa_mask);
        if (sigaction(SIGBUS, &guard, &gPrevious) != 0) return false;
    }
    ++gGuarded;
    return true;
}

void Uninstall() {
    const std::lock_guard<std::mutex> lock(gInstalling);
    if (--gGuarded > 0) return;
    // Put back what was there, unless someone installed a handler of their own since.
    struct sigaction current {};
    if (sigaction(SIGBUS, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) &&
        current.sa_sigaction == OnBusError) {
        sigaction(SIGBUS, &gPrevious, nullptr);
    }
}

// A free slot taken for the range, or -1.
int Take(std::uintptr_t begin, std::uintptr_t end) {
    for (int i = 0; i < kSlots; ++i) {
        std::uintptr_t none = 0;
        if (gSlots[i].end.compare_exchange_strong(none, end, std::memory_order_acq_rel)) {
            gSlots[i].cut.store(false, std::memory_order_relaxed);
            gSlots[i].begin.store(begin, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void Free(int slot) {
    gSlots[slot].begin.store(0, std::memory_order_release);
    gSlots[slot].end.store(0, std::memory_order_release);
}

}  // namespace

std::unique_ptr<GuardedMapping> GuardedMapping::Map(int descriptor, std::size_t size) {
    if (size == 0) return nullptr;
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    gPageSize.store(page);
    const std::size_t mapped = (size + page - 1) / page * page;
    if (!Install()) return nullptr;
    // Read ahead and mapped at once, as the reader goes through every byte in order.
    void* base = mmap(nullptr, mapped, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
    if (base == MAP_FAILED) {
        Uninstall();
        return nullptr;
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(base);
    const int slot = Take(begin, begin + mapped);
    if (slot < 0) {
        munmap(base, mapped);
        Uninstall();
        return nullptr;
    }
    return std::unique_ptr<GuardedMapping>(new GuardedMapping(static_cast<char*>(base), size, mapped, slot));
}

GuardedMapping::~GuardedMapping() {
    // The slot first: once unmapped, the addresses may be another mapping's, and a fault
    // there is not ours to answer.
    Free(slot_);
    munmap(base_, mapped_);
    Uninstall();
}

bool GuardedMapping::CutShort() const { return gSlots[slot_].cut.load(std::memory_order_acquire); }

void GuardedMapping::Release(std::size_t offset) {
    const std::size_t page = gPageSize.load();
    const std::size_t end = std::min(offset, size_) / page * page;
    if (end <= released_) return;
    madvise(base_ + released_, end - released_, MADV_DONTNEED);
    released_ = end;
}

}  // namespace scenejson
