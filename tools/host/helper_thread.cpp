#include "tools/host/helper_thread.h"

#include <cerrno>
#include <system_error>

namespace {
// The processors allowed to the caller but the one it runs on; false when there is no other.
bool otherProcessors(const cpu_set_t& allowed, cpu_set_t& others) {
    const int current = sched_getcpu();
    if (current < 0 || current >= CPU_SETSIZE) return false;
    others = allowed;
    CPU_CLR(current, &others);
    return CPU_COUNT(&others) > 0;
}

// Answers pthread_create's error number.
int create(pthread_t& thread, const cpu_set_t* placement, void* (*run)(void*), void* argument) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return EAGAIN;
    if (placement) pthread_attr_setaffinity_np(&attributes, sizeof *placement, placement);
    const int error = pthread_create(&thread, &attributes, run, argument);
    pthread_attr_destroy(&attributes);
    return error;
}
} // namespace

HelperThread::~HelperThread() {
    if (running) join();
}

void HelperThread::start(std::function<void()> task) {
    work = std::move(task);
    cpu_set_t others;
    const bool placed =
        sched_getaffinity(0, sizeof allowed, &allowed) == 0 && otherProcessors(allowed, others);
    int error = create(thread, placed ? &others : nullptr, &HelperThread::run, this);
    // A placement the system refuses (a processor gone offline meanwhile) is only a hint.
    if (error == EINVAL && placed) {
        CPU_ZERO(&allowed);
        error = create(thread, nullptr, &HelperThread::run, this);
    }
    if (error != 0) throw std::system_error(error, std::generic_category(), "pthread_create");
    running = true;
}

void HelperThread::join() {
    pthread_join(thread, nullptr);
    running = false;
}

void* HelperThread::run(void* self) noexcept {
    auto* helper = static_cast<HelperThread*>(self);
    if (CPU_COUNT(&helper->allowed) > 0)
        sched_setaffinity(0, sizeof helper->allowed, &helper->allowed);
    helper->work();
    return nullptr;
}
