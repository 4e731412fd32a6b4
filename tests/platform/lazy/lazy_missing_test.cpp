// A lazy library that cannot be found: asking for it ahead fails with the loader's reason,
// again at every later ask, and a call into it ends the process with a message naming it.
#include <gtest/gtest.h>

#include <string>

#include "platform/lazy/lazy_loading.h"
#include "tests/platform/lazy/probe_calls.h"

TEST(LazyLoadingMissing, AskingAheadFailsWithTheReason) {
    ASSERT_NE(nullptr, loadLazyLibraries);
    const char* why = nullptr;
    EXPECT_FALSE(loadLazyLibraries(&why));
    ASSERT_NE(nullptr, why);
    EXPECT_NE(std::string::npos, std::string(why).find("libtarvic-not-installed.so.1")) << why;
    why = nullptr;
    EXPECT_FALSE(loadLazyLibraries(&why));
    EXPECT_NE(nullptr, why);
}

TEST(LazyLoadingMissingDeathTest, ACallEndsTheProcessNamingTheLibrary) {
    EXPECT_DEATH(mixThroughProbe(1), "cannot load libtarvic-not-installed.so.1");
}
