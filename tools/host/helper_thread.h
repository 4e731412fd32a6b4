// A thread that works beside the one that starts it, as the pipeline's reader and writer work
// beside the effect's thread, started on another processor than the caller's when there is one.
//
// Left to itself the scheduler often queues a new thread behind the thread that made it, on the
// same processor, and moves it to an idle one only at its next balancing, up to a few
// milliseconds later: meanwhile the helper does nothing while its maker loads the plug-in or
// processes. A helper is therefore made allowed only on the other processors, and once it runs
// it allows itself all of them again, so that the scheduler keeps every choice from then on.
#pragma once

#include <pthread.h>
#include <sched.h>

#include <functional>

class HelperThread {
  public:
    HelperThread() = default;
    // Joins a thread not yet joined.
    ~HelperThread();
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    // Starts `work`, which must not throw, on a new thread; throws std::system_error when no
    // thread can be made. Once per helper.
    void start(std::function<void()> work);
    bool joinable() const { return running; }
    void join();

  private:
    static void* run(void* self) noexcept;

    std::function<void()> work;
    cpu_set_t allowed{}; // the processors the caller may run on
    pthread_t thread{};
    bool running = false;
};
