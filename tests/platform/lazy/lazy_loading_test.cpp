// A library made lazy (cmake/lazy_libraries.cmake) is not loaded until its first call or until
// it is asked for, and every argument reaches its functions as passed, in registers, on the
// stack and through a variadic call. Each case runs in a process of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/lazy/lazy_loading.h"
#include "tests/platform/lazy/probe_calls.h"

namespace {
bool probeLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libtarvic_lazy_probe") != std::string::npos) return true;
    return false;
}

// 1 + 2*0.5 + 3*3 + 4*0.25 + 5*5 + 6*0.125 + 7*7 + 8*1.5 + 9*9 + 10*2.5 + 11*11 + 12*3.5
// + 13*13 + 14*4.5 + 15*5.5 + 16*6.5 + 17*7.5, with `first` in place of the leading 1.
double expectedMix(int first) {
    return first + 1 + 9 + 1 + 25 + 0.75 + 49 + 12 + 81 + 25 + 121 + 42 + 169 + 63 + 82.5 + 104 +
           127.5;
}
} // namespace

TEST(LazyLoading, TheLibraryLoadsAtTheFirstCallWithEveryArgumentInPlace) {
    EXPECT_FALSE(probeLoaded());
    EXPECT_EQ(expectedMix(1), mixThroughProbe(1));
    EXPECT_TRUE(probeLoaded());
    EXPECT_EQ(expectedMix(-4), mixThroughProbe(-4));
}

TEST(LazyLoading, AVariadicFirstCallGetsItsArguments) {
    EXPECT_EQ("7 2.500 seven -1.5", formatThroughProbe(7, 2.5, "seven", -1.5));
    EXPECT_EQ("-3 0.125 again 4.0", formatThroughProbe(-3, 0.125, "again", 4.0));
}

TEST(LazyLoading, LoadingAheadMakesEveryFunctionReady) {
    ASSERT_NE(nullptr, loadLazyLibraries);
    const char* why = nullptr;
    EXPECT_TRUE(loadLazyLibraries(&why));
    EXPECT_EQ(nullptr, why);
    EXPECT_TRUE(probeLoaded());
    EXPECT_EQ(expectedMix(2), mixThroughProbe(2));
    EXPECT_TRUE(loadLazyLibraries(nullptr));
}
