/*
 * Starts a helper thread placed away from one processor and lets it move itself later: start
 * records the starter's allowed processors and creates the thread on that set minus the busy one,
 * keepOff only stores a new processor in an atomic, and moveIfTold, run on the helper's own
 * thread, applies it with sched_setaffinity.
 */
#include "tools/host/audio/helper_thread.h"

#include <cerrno>
#include <system_error>

namespace {
// The allowed processors but `busy`; all of them when there is no other.
cpu_set_t otherThan(const cpu_set_t& allowed, int busy) {
    cpu_set_t others = allowed;
    if (busy >= 0 && busy < CPU_SETSIZE) CPU_CLR(busy, &others);
    // With one allowed processor, say only 3, and busy 3, clearing leaves none, so the full set is
    // answered instead.
    return CPU_COUNT(&others) > 0 ? others : allowed;
}

// Answers pthread_create's error number.
int create(pthread_t& thread, const cpu_set_t* placement, void* (*run)(void*), void* argument) {
    pthread_attr_t attributes;
    // A failed attribute setup is answered as EAGAIN, which start turns into a system_error like
    // any other nonzero answer.
    if (pthread_attr_init(&attributes) != 0) return EAGAIN;
    if (placement) pthread_attr_setaffinity_np(&attributes, sizeof *placement, placement);
    const int error = pthread_create(&thread, &attributes, run, argument);
    pthread_attr_destroy(&attributes);
    return error;
}
} // namespace

int currentProcessor() {
    return sched_getcpu();
}

HelperThread::~HelperThread() {
    if (running) join();
}

void HelperThread::start(std::function<void()> task, int busy) {
    work = std::move(task);
    toKeepOff = keptOff = busy;
    // When the affinity cannot be read the set is emptied, so the thread starts unplaced and
    // moveIfTold never moves it.
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) CPU_ZERO(&allowed);
    const bool placed = CPU_COUNT(&allowed) > 0;
    const cpu_set_t placement = otherThan(allowed, busy);
    int error = create(thread, placed ? &placement : nullptr, &HelperThread::run, this);
    // A placement the system refuses (a processor gone offline meanwhile) is only a hint.
    if (error == EINVAL && placed) error = create(thread, nullptr, &HelperThread::run, this);
    if (error != 0) throw std::system_error(error, std::generic_category(), "pthread_create");
    running = true;
}

void HelperThread::moveIfTold() {
    const int busy = toKeepOff.load(std::memory_order_relaxed);
    if (busy == keptOff || CPU_COUNT(&allowed) == 0) return;
    keptOff = busy;
    const cpu_set_t placement = otherThan(allowed, busy);
    sched_setaffinity(0, sizeof placement, &placement);
}

void HelperThread::join() {
    pthread_join(thread, nullptr);
    running = false;
}

void* HelperThread::run(void* self) noexcept {
    static_cast<HelperThread*>(self)->work();
    return nullptr;
}
