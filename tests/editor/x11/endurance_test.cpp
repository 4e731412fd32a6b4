// Opens and closes the built plug-in's editor many times, as hosts do, through the record only:
// once the first cycle is over, resident memory, open file descriptors and the X resources held
// by all clients of the server stay where they were. TARVIC_ENDURANCE_CYCLES sets the number of
// cycles (100 by default) for longer runs.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/editor/x11/plugin_session.h"
#include "tests/platform/x11/test_host.h"
#include "tests/support/interface_numbers.h"

// After Xlib, whose types it uses.
#include <X11/extensions/XRes.h>

namespace {

using namespace plugin_session;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsQuarantined = true; // freed blocks are held back, so resident memory grows
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryIsQuarantined = true;
#else
constexpr bool kMemoryIsQuarantined = false;
#endif
#else
constexpr bool kMemoryIsQuarantined = false;
#endif

// Room for the allocator's own bookkeeping; a leaked back buffer alone is 1.9 MB per cycle.
constexpr long kResidentSlack = 1024 * 1024;

int cycles() {
    const char* text = std::getenv("TARVIC_ENDURANCE_CYCLES");
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : 100;
}

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4096;
}

long openDescriptors() {
    long count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

struct Usage {
    long resident;
    long descriptors;
    int xClients;
    long xResources;
};

class EnduranceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed threshold for memory mapped blocks: glibc otherwise raises it the first time a
        // large picture's block is freed, and later pictures of that size then come from the
        // heap, which keeps their pages after they are freed. That one-off growth is the
        // allocator's choice, not memory anything holds.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        for (int i = 0; i < 4; ++i) {
            parents.push_back(host.createParent(40 * i, 30 * i, kWidth, kHeight));
            EffectRecord* effect = createEffect();
            ASSERT_NE(effect, nullptr);
            effects.push_back(effect);
        }
    }
    void TearDown() override {
        for (EffectRecord* effect : effects)
            dispatch(effect, wire::op::kClose);
    }

    // Opens the editors of the first `count` effects, lets each paint, and closes them all.
    void cycle(size_t count) {
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(
                dispatch(effects[i], wire::op::kEditorOpen, x11_test::TestHost::handle(parents[i])),
                1);
        XSync(host.display(), False);
        sleepFor(2);
        // Their first paints, once the server has sent the exposures.
        for (size_t i = 0; i < count; ++i)
            dispatch(effects[i], wire::op::kEditorIdle);
        for (size_t i = 0; i < count; ++i)
            dispatch(effects[i], wire::op::kEditorClose);
        XSync(host.display(), False);
    }

    long xResources(int& clientCount) {
        XResClient* clients = nullptr;
        XResQueryClients(host.display(), &clientCount, &clients);
        long total = 0;
        for (int i = 0; i < clientCount; ++i) {
            int types = 0;
            XResType* counts = nullptr;
            XResQueryClientResources(host.display(), clients[i].resource_base, &types, &counts);
            for (int t = 0; t < types; ++t)
                total += counts[t].count;
            if (counts) XFree(counts);
        }
        if (clients) XFree(clients);
        return total;
    }
    Usage usage() {
        Usage now{residentBytes(), openDescriptors(), 0, 0};
        now.xResources = xResources(now.xClients);
        return now;
    }
    void expectUnchangedAfterCycles(size_t editors) {
        cycle(editors);
        const Usage first = usage();
        for (int round = 1; round < cycles(); ++round)
            cycle(editors);
        const Usage last = usage();
        EXPECT_EQ(last.descriptors, first.descriptors);
        EXPECT_EQ(last.xClients, first.xClients);
        EXPECT_EQ(last.xResources, first.xResources);
        if (!kMemoryIsQuarantined) {
            EXPECT_LT(last.resident, first.resident + kResidentSlack)
                << "resident memory grew by " << last.resident - first.resident << " bytes";
        }
    }

    x11_test::TestHost host;
    std::vector<::Window> parents;
    std::vector<EffectRecord*> effects;
};

} // namespace

TEST_F(EnduranceTest, OneEditorOpenedAndClosedHoldsNothingMore) {
    expectUnchangedAfterCycles(1);
}

TEST_F(EnduranceTest, FourEditorsOpenedAndClosedTogetherHoldNothingMore) {
    expectUnchangedAfterCycles(4);
}
