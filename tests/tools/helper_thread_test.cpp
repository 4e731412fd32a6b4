// A helper thread runs its work, and is allowed on the same processors as the thread that
// started it: its placement on another processor holds only for its start, whatever processors
// its caller may use.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>

#include "tools/host/helper_thread.h"

namespace {
cpu_set_t allowedHere() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    return allowed;
}

// What the helper saw of itself once it ran.
cpu_set_t allowedInAHelper() {
    cpu_set_t seen;
    CPU_ZERO(&seen);
    std::atomic<bool> ran{false};
    HelperThread helper;
    helper.start([&] {
        seen = allowedHere();
        ran = true;
    });
    EXPECT_TRUE(helper.joinable());
    helper.join();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(helper.joinable());
    return seen;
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

TEST(HelperThread, IsAllowedWhereverItsCallerIs) {
    const cpu_set_t all = allowedHere(), seen = allowedInAHelper();
    EXPECT_TRUE(CPU_EQUAL(&all, &seen));
}

TEST(HelperThread, RunsWhenItsCallerHasOneProcessorOnly) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    const Restricted restricted(one);
    const cpu_set_t seen = allowedInAHelper();
    EXPECT_TRUE(CPU_EQUAL(&one, &seen));
}
