// A helper thread runs its work kept off the processor it is told is busy, on all the others
// its starter may use, and moves when told of another; with no other processor it runs on the
// busy one rather than not at all.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <vector>

#include "tools/host/audio/helper_thread.h"

namespace {
cpu_set_t allowedHere() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    return allowed;
}

// Where a helper kept off `busy` may run: everywhere else, or there when there is no else.
cpu_set_t expectedOff(const cpu_set_t& all, int busy) {
    cpu_set_t others = all;
    CPU_CLR(busy, &others);
    return CPU_COUNT(&others) > 0 ? others : all;
}

// What a helper saw of itself after its start, and after moving off `thenBusy`.
std::vector<cpu_set_t> seenByAHelper(int busy, int thenBusy) {
    std::vector<cpu_set_t> seen;
    std::atomic<bool> told{false};
    HelperThread helper;
    helper.start(
        [&] {
            seen.push_back(allowedHere());
            while (!told)
                sched_yield();
            helper.moveIfTold();
            seen.push_back(allowedHere());
        },
        busy);
    helper.keepOff(thenBusy);
    told = true;
    helper.join();
    EXPECT_FALSE(helper.joinable());
    return seen;
}

std::vector<int> processorsOf(const cpu_set_t& set) {
    std::vector<int> processors;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) processors.push_back(cpu);
    return processors;
}

// Restricts the calling thread to some processors while it lives.
class Restricted {
  public:
    explicit Restricted(const cpu_set_t& to) : before(allowedHere()) {
        sched_setaffinity(0, sizeof to, &to);
    }
    ~Restricted() { sched_setaffinity(0, sizeof before, &before); }

  private:
    cpu_set_t before;
};
} // namespace

TEST(HelperThread, KeepsOffTheBusyProcessorAndMovesWhenTold) {
    const cpu_set_t all = allowedHere();
    const std::vector<int> processors = processorsOf(all);
    const int first = processors.front(), last = processors.back();
    const std::vector<cpu_set_t> seen = seenByAHelper(first, last);
    ASSERT_EQ(2u, seen.size());
    const cpu_set_t atStart = expectedOff(all, first), afterMoving = expectedOff(all, last);
    EXPECT_TRUE(CPU_EQUAL(&atStart, &seen[0]));
    EXPECT_TRUE(CPU_EQUAL(&afterMoving, &seen[1]));
}

TEST(HelperThread, RunsOnTheBusyProcessorWhenItsStarterHasNoOther) {
    cpu_set_t one;
    CPU_ZERO(&one);
    const int only = sched_getcpu();
    CPU_SET(only, &one);
    const Restricted restricted(one);
    for (const cpu_set_t& seen : seenByAHelper(only, only))
        EXPECT_TRUE(CPU_EQUAL(&one, &seen));
}
