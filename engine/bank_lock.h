// Guards the program bank between the audio thread and the threads that change settings.
//
// The audio thread holds the lock for one block while it filters the current program; every
// other thread holds it only for one short, bounded piece of work: one band design, one chunk
// copy with its program re-application, one program selection. So the audio thread waits at
// most a few microseconds and never sleeps or calls the system (it spins), while the other
// threads may wait up to one block and yield the processor while they do. Calls that may take
// longer or re-enter the effect, such as telling the editor, happen after the lock is released.
#pragma once

#include <atomic>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

class BankLock {
  public:
    // For the audio thread: spins, never sleeps.
    void lockForAudio() noexcept {
        while (held.exchange(true, std::memory_order_acquire)) {
            while (held.load(std::memory_order_relaxed))
                relax();
        }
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
