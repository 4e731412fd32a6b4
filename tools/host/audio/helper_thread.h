// A thread that works beside another, as the pipeline's reader and writer work beside the
// effect's thread, kept off the processor that thread runs on whenever there is another one.
//
// Left to itself the scheduler queues a new thread behind the thread that made it, on the same
// processor, and moves it only at its next balancing, up to milliseconds later. It wakes a
// sleeping helper on the processor of the thread that wakes it, too, whenever the others look
// busy, and on a virtual machine an idle virtual processor does: there the helpers took the
// effect's processor from it some fifty times a minute of audio. A helper therefore runs only on
// the processors other than the one it is told to keep off, from its start; with no other, on
// that one.
#pragma once

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <functional>

class HelperThread {
  public:
    HelperThread() = default;
    // Joins a thread not yet joined.
    ~HelperThread();
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    // Starts `work`, which must not throw, on a new thread kept off processor `busy` (as
    // sched_getcpu numbers them; -1 for none); throws std::system_error when no thread can be
    // made. Once per helper.
    void start(std::function<void()> work, int busy);
    // From any thread: the processor to keep off from now on. The helper moves when its work
    // next calls moveIfTold, on its own thread, so that no other thread touches it.
    void keepOff(int busy) { toKeepOff.store(busy, std::memory_order_relaxed); }
    void moveIfTold();
    bool joinable() const { return running; }
    void join();

  private:
    static void* run(void* self) noexcept;

    std::function<void()> work;
    cpu_set_t allowed{}; // the processors its starter may run on; none when it was not told
    std::atomic<int> toKeepOff{-1};
    int keptOff = -1; // on the helper's thread
    pthread_t thread{};
    bool running = false;
};

// The processor the calling thread runs on, or -1 when the system does not say.
int currentProcessor();
