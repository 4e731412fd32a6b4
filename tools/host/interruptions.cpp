#include "tools/host/interruptions.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace {
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
// One output a job at a time, beside the run's own: enough for the jobs of large machines.
constexpr int kSlots = 64;

// Written by the main thread, read by the handler: a slot's path is complete before its flag
// says so, and the flag goes down before the path may change.
struct TemporarySlot {
    char path[PATH_MAX];
    volatile sig_atomic_t used;
};
TemporarySlot temporaries[kSlots];
// Threads that register files take turns; the handler only reads.
std::mutex registering;
volatile pid_t childProcess = 0;
volatile sig_atomic_t outputsPlaced = 0;
const char* tool = "";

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

void endRun(int signal) {
    for (TemporarySlot& slot : temporaries)
        if (slot.used) unlink(slot.path);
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

int registerTemporaryFile(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    const std::lock_guard<std::mutex> lock(registering);
    for (int slot = 0; slot < kSlots; ++slot) {
        if (temporaries[slot].used) continue;
        std::memcpy(temporaries[slot].path, path.c_str(), path.size() + 1);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        temporaries[slot].used = 1;
        return slot;
    }
    return -1;
}

void forgetTemporaryFile(int slot) {
    const std::lock_guard<std::mutex> lock(registering);
    if (slot >= 0 && slot < kSlots) temporaries[slot].used = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void registerChildProcess(pid_t child) {
    childProcess = child;
}

void forgetChildProcess() {
    childProcess = 0;
}
