#include "tools/host/outputs/interruptions.h"

#include <limits.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace {
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Written by the thread that registers, read by the handler: a slot's path is complete before
// its flag says so, and the flag goes down before the path may change.
struct TemporarySlot {
    char path[PATH_MAX];
    volatile sig_atomic_t used;
};

// The slots come in blocks that are added as registrations need them and never freed, so the
// handler can walk every slot without a lock while another thread adds a block: a block is
// whole before the pointer to it is published.
constexpr int kSlotsABlock = 64;
struct SlotBlock {
    TemporarySlot slots[kSlotsABlock];
    std::atomic<SlotBlock*> next{nullptr};
};
static_assert(std::atomic<SlotBlock*>::is_always_lock_free, "read inside the signal handler");
SlotBlock firstBlock;
// Threads that register files take turns; the handler only reads.
std::mutex registering;
volatile pid_t childProcess = 0;
// Set by the handler before it removes anything; temporaries begun after it are not made.
std::atomic<int> ending{0};
// Temporaries registered whose file is being made right now, on any thread: the handler waits
// for them before its last look, so none appears after it.
std::atomic<int> beingMade{0};
static_assert(std::atomic<int>::is_always_lock_free, "used inside the signal handler");
volatile sig_atomic_t outputsPlaced = 0;
const char* tool = "";

template <typename Visit> void forEachSlot(Visit visit) {
    int index = 0;
    for (SlotBlock* block = &firstBlock; block; block = block->next.load(std::memory_order_acquire))
        for (TemporarySlot& slot : block->slots)
            if (!visit(slot, index++)) return;
}

// Only calls that are safe in a signal handler: write, unlink, kill, signal, raise.
void say(const char* text) {
    for (size_t left = std::strlen(text); left > 0;) {
        const ssize_t written = write(STDERR_FILENO, text, left);
        if (written <= 0) return;
        text += written;
        left -= size_t(written);
    }
}

const char* nameOf(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    default:
        return "SIGHUP";
    }
}

void removeTemporaries() {
    forEachSlot([](TemporarySlot& slot, int) {
        if (slot.used) unlink(slot.path);
        return true;
    });
}

void endRun(int signal) {
    ending.store(1);
    removeTemporaries();
    // A file being made on another thread is registered already; waited for (a little), it is
    // removed by the second look.
    for (int wait = 0; wait < 500 && beingMade.load() > 0; ++wait) {
        timespec millisecond{0, 1000000};
        nanosleep(&millisecond, nullptr);
    }
    removeTemporaries();
    if (childProcess > 0) kill(childProcess, SIGTERM);
    say(tool);
    say(": error: interrupted by ");
    say(nameOf(signal));
    say(outputsPlaced ? "; unfinished files were not written\n" : "; no output was written\n");
    ::signal(signal, SIG_DFL);
    raise(signal);
}

sigset_t interruptions() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kSignals)
        sigaddset(&set, signal);
    return set;
}
} // namespace

void catchInterruptions(const char* toolName) {
    tool = toolName;
    struct sigaction action {};
    action.sa_handler = endRun;
    action.sa_mask = interruptions(); // one interruption at a time
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

void holdInterruptions() {
    const sigset_t set = interruptions();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void releaseInterruptions() {
    const sigset_t set = interruptions();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void noteOutputsPlaced() {
    outputsPlaced = 1;
}

namespace {
int registerTemporaryFile(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    const std::lock_guard<std::mutex> lock(registering);
    int taken = -1;
    SlotBlock* last = &firstBlock;
    forEachSlot([&](TemporarySlot& slot, int index) {
        if (slot.used) return true;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        slot.used = 1;
        taken = index;
        return false;
    });
    if (taken >= 0) return taken;
    int blocks = 1;
    while (SlotBlock* next = last->next.load(std::memory_order_relaxed)) {
        last = next;
        ++blocks;
    }
    auto* block = new SlotBlock;
    std::memcpy(block->slots[0].path, path.c_str(), path.size() + 1);
    block->slots[0].used = 1;
    last->next.store(block, std::memory_order_release);
    return blocks * kSlotsABlock;
}
} // namespace

int beginTemporaryFile(const std::string& path) {
    beingMade.fetch_add(1);
    if (ending.load()) {
        beingMade.fetch_sub(1);
        return kRunEnding;
    }
    const int slot = registerTemporaryFile(path);
    if (slot < 0) beingMade.fetch_sub(1);
    return slot;
}

void temporaryFileMade() {
    beingMade.fetch_sub(1);
}

void forgetTemporaryFile(int slot) {
    const std::lock_guard<std::mutex> lock(registering);
    forEachSlot([slot](TemporarySlot& candidate, int index) {
        if (index != slot) return true;
        candidate.used = 0;
        return false;
    });
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void registerChildProcess(pid_t child) {
    childProcess = child;
}

void forgetChildProcess() {
    childProcess = 0;
}
