// Guards the program bank between the audio thread and the threads that change settings.
//
// The audio thread never waits for it: it only tries to take the lock at the start of a block.
// A control thread that holds the lock may be preempted (by the host's real-time audio thread
// itself, on the same processor), and waiting for it would stall audio until the kernel lets
// that thread run again. When the try fails, the block runs on the bands the audio thread
// already owns and the change is taken up at the next block (see audio_bands.h).
//
// The other threads hold the lock only for one short, bounded piece of work: one band design,
// one chunk copy with its program re-application, one program selection. They may wait up to
// one block for the audio thread and yield the processor while they do. Calls that may take
// longer or re-enter the effect, such as telling the editor, happen after the lock is released.
#pragma once

#include <atomic>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

class BankLock {
  public:
    // For the audio thread: takes the lock if it is free, never waits. The plain load first
    // keeps a busy lock's cache line shared instead of pulling it over with every try.
    bool tryLock() noexcept {
        return !held.load(std::memory_order_relaxed) &&
               !held.exchange(true, std::memory_order_acquire);
    }

    // For every other thread: spins briefly, then gives the processor away while it waits.
    void lock() noexcept {
        int spins = 0;
        while (held.exchange(true, std::memory_order_acquire)) {
            while (held.load(std::memory_order_relaxed)) {
                if (++spins < 64)
                    relax();
                else
                    std::this_thread::yield();
            }
        }
    }

    void unlock() noexcept { held.store(false, std::memory_order_release); }

  private:
    static void relax() noexcept {
#if defined(__x86_64__) || defined(__i386__)
        _mm_pause();
#endif
    }

    std::atomic<bool> held{false};
};

// Holds the lock for a scope on a thread other than the audio thread.
class BankGuard {
  public:
    explicit BankGuard(BankLock& lock) : lock(lock) { lock.lock(); }
    ~BankGuard() { lock.unlock(); }
    BankGuard(const BankGuard&) = delete;
    BankGuard& operator=(const BankGuard&) = delete;

  private:
    BankLock& lock;
};
