// Opens and closes the built plug-in's editor many times, as hosts do, through the record only:
// once the first cycle is over, resident memory, open file descriptors and the X resources held
// by all clients of the server stay where they were. One editor at a time and four at once;
// then the same with a user working in each editor between open and close: a gain slider and a
// frequency knob dragged, a value typed into a gain field, each checked to have reached its
// effect. TARVIC_ENDURANCE_CYCLES sets the number of cycles of every case (by default 100
// without interaction, 20 with one editor and 10 with four); `make endurance` runs 1000.
//
// Allowances: descriptors and X resources must come back exactly. Resident memory may grow by
// 1 MB, room for the allocator's bookkeeping; the editor's back buffer alone is 1.9 MB, so a
// leaked one shows within one cycle. The heap in use may grow by 64 KB, what cairo's and
// fontconfig's caches take in over the first hundred cycles, and 64 bytes a cycle: cairo 1.16
// keeps 32 bytes for good from each X connection into part of whose windows it copied. So the
// long run finds any leak of more than about 128 bytes a cycle. Under AddressSanitizer, which
// holds freed blocks back, memory is not compared (its leak checker looks instead).
#include <gtest/gtest.h>
#include <malloc.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/editor/x11/plugin_gestures.h"
#include "tests/editor/x11/plugin_session.h"
#include "tests/platform/x11/test_host.h"
#include "tests/support/interface_numbers.h"

// After Xlib, whose types it uses.
#include <X11/extensions/XRes.h>

namespace {

using namespace plugin_session;

// A sanitizer's allocator holds freed blocks back and keeps shadow memory of its own, so neither
// resident memory nor the heap in use says what the plug-in holds.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kMemoryIsQuarantined = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kMemoryIsQuarantined = true;
#else
constexpr bool kMemoryIsQuarantined = false;
#endif
#else
constexpr bool kMemoryIsQuarantined = false;
#endif

constexpr long kResidentSlack = 1024 * 1024;
constexpr long kHeapSlack = 64 * 1024, kHeapSlackPerCycle = 64;

int cycles(int byDefault) {
    const char* text = std::getenv("TARVIC_ENDURANCE_CYCLES");
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : byDefault;
}

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4096;
}

// Bytes the allocator has handed out and not got back.
long heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return long(info.uordblks + info.hblkhd);
}

long openDescriptors() {
    long count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

struct Usage {
    long heap;
    long resident;
    long descriptors;
    int xClients;
    long xResources;
};

// Where the parents lie on the screen; they overlap, and the one worked in is raised first.
constexpr int parentX(size_t i) {
    return 40 * int(i);
}
constexpr int parentY(size_t i) {
    return 30 * int(i);
}

// The controls of band b, in editor coordinates (see the editor's layout): the middle column of
// its gain slider, the top and left points of its frequency knob, the middle of its gain field.
int sliderColumn(int band) {
    return 15 + 67 * band + 19;
}
int knobLeft(int band) {
    return 5 + 67 * band;
}
int fieldColumn(int band) {
    return 10 + 67 * band + 24;
}
constexpr int kKnobTop = 466, kFieldRow = 423;
// What the knob reads at the top of its face and at the middle of its left edge.
constexpr float kKnobAtTop = 0.49614212f, kKnobAtLeft = 0.17052454f;

class EnduranceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed threshold for memory mapped blocks: glibc otherwise raises it the first time a
        // large picture's block is freed, and later pictures of that size then come from the
        // heap, which keeps their pages after they are freed. That one-off growth is the
        // allocator's choice, not memory anything holds.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        recording_host::reset();
        recording_host::requests().reserve(4096);
        for (size_t i = 0; i < 4; ++i) {
            parents.push_back(host.createParent(parentX(i), parentY(i), kWidth, kHeight));
            EffectRecord* effect = createEffect(recording_host::callback);
            ASSERT_NE(effect, nullptr);
            effects.push_back(effect);
        }
    }
    void TearDown() override {
        recording_host::useHand(nullptr);
        for (EffectRecord* effect : effects)
            dispatch(effect, wire::op::kClose);
        recording_host::reset();
    }

    // Opens the editors of the first `count` effects, lets each paint, lets the user work in
    // each when `interact` is set, and closes them all.
    void cycle(size_t count, bool interact, int round) {
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(
                dispatch(effects[i], wire::op::kEditorOpen, x11_test::TestHost::handle(parents[i])),
                1);
        XSync(host.display(), False);
        sleepFor(2);
        // Their first paints, once the server has sent the exposures.
        for (size_t i = 0; i < count; ++i)
            dispatch(effects[i], wire::op::kEditorIdle);
        for (size_t i = 0; interact && i < count; ++i)
            ASSERT_NO_FATAL_FAILURE(work(i, count, round));
        for (size_t i = 0; i < count; ++i)
            dispatch(effects[i], wire::op::kEditorClose);
        // The host's own connection keeps the notices of its windows (a raise reports the new
        // stacking) until they are read; this host never reads them, so they go here, or they
        // would count as the plug-in's memory.
        XSync(host.display(), True);
    }

    // A drag on a slider and on a knob and a value typed into a field of editor `i`, in a band
    // and to values that change from round to round.
    void work(size_t i, size_t count, int round) {
        recording_host::requests().clear();
        XRaiseWindow(host.display(), parents[i]);
        XSync(host.display(), False);
        const std::vector<EffectRecord*> open(effects.begin(), effects.begin() + long(count));
        const int band = (round + int(i)) % 10;
        const bool up = round % 2 == 0;

        const int column = sliderColumn(band);
        const int end = up ? 90 : 420, middle = up ? 200 : 350;
        // Each step changes the value, so each comes with the automate request of the step
        // before; the release follows the pass that read the last position.
        drag(open, i,
             {{column, 300, true},
              {column, middle, true},
              {column, end, true},
              {column, end, false}});
        ASSERT_EQ(effects[i]->getParameter(effects[i], band), up ? 1.0f : 0.0f) << "slider";

        const Step top{knobLeft(band) + 27, kKnobTop, true};
        const Step left{knobLeft(band), kKnobTop + 27, true};
        const Step from = up ? top : left, to = up ? left : top;
        drag(open, i, {from, to, {to.h, to.v, false}});
        const float knob = up ? kKnobAtLeft : kKnobAtTop;
        ASSERT_EQ(recording_host::requests().back().code, wire::request::kEndEdit);
        ASSERT_EQ(recording_host::requests()[recording_host::requests().size() - 2].value, knob)
            << "knob";

        const size_t before = recording_host::requests().size();
        Hand hand(host);
        hand.clickAt(parentX(i) + fieldColumn(band), parentY(i) + kFieldRow);
        ASSERT_TRUE(idleUntil(open, [&] { return windowsInTheEditor(host.display(), parents[i]); }))
            << "the click opened an edit box";
        if (up)
            hand.type({XK_minus, XK_1, XK_2, XK_Return});
        else
            hand.type({XK_6, XK_Return});
        ASSERT_TRUE(
            idleUntil(open, [&] { return recording_host::requests().size() >= before + 3; }));
        const float typed = up ? (-12.0f + 36.0f) / 60.0f : (6.0f + 36.0f) / 60.0f;
        ASSERT_EQ(recording_host::requests()[before + 1].value, typed) << "field";
        ASSERT_TRUE(completeGestures(recording_host::of(effects[i])));
    }

    void drag(const std::vector<EffectRecord*>& open, size_t i, std::vector<Step> steps) {
        Hand hand(host);
        recording_host::useHand(&hand);
        hand.begin(parentX(i), parentY(i), std::move(steps));
        const bool ended = idleUntil(open, [&] {
            return hand.finished() && !recording_host::requests().empty() &&
                   recording_host::requests().back().code == wire::request::kEndEdit;
        });
        recording_host::useHand(nullptr);
        ASSERT_TRUE(ended) << "the drag ended its gesture";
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
        Usage now{heapInUse(), residentBytes(), openDescriptors(), 0, 0};
        now.xResources = xResources(now.xClients);
        return now;
    }
    void expectUnchangedAfterCycles(size_t editors, bool interact, int rounds) {
        ASSERT_NO_FATAL_FAILURE(cycle(editors, interact, 0));
        const Usage first = usage();
        for (int round = 1; round < rounds; ++round)
            ASSERT_NO_FATAL_FAILURE(cycle(editors, interact, round)) << "round " << round;
        const Usage last = usage();
        EXPECT_EQ(last.descriptors, first.descriptors);
        EXPECT_EQ(last.xClients, first.xClients);
        EXPECT_EQ(last.xResources, first.xResources);
        if (!kMemoryIsQuarantined) {
            EXPECT_LT(last.resident, first.resident + kResidentSlack)
                << "resident memory grew by " << last.resident - first.resident << " bytes";
            EXPECT_LT(last.heap, first.heap + kHeapSlack + kHeapSlackPerCycle * rounds)
                << "the heap in use grew by " << last.heap - first.heap << " bytes";
        }
        RecordProperty("cycles", rounds);
        RecordProperty("residentGrowth", std::to_string(last.resident - first.resident));
        RecordProperty("heapGrowth", std::to_string(last.heap - first.heap));
    }

    x11_test::TestHost host;
    std::vector<::Window> parents;
    std::vector<EffectRecord*> effects;
};

} // namespace

TEST_F(EnduranceTest, OneEditorOpenedAndClosedHoldsNothingMore) {
    expectUnchangedAfterCycles(1, false, cycles(100));
}

TEST_F(EnduranceTest, FourEditorsOpenedAndClosedTogetherHoldNothingMore) {
    expectUnchangedAfterCycles(4, false, cycles(100));
}

TEST_F(EnduranceTest, OneEditorWorkedInBetweenOpenAndCloseHoldsNothingMore) {
    expectUnchangedAfterCycles(1, true, cycles(20));
}

TEST_F(EnduranceTest, FourEditorsWorkedInBetweenOpenAndCloseHoldNothingMore) {
    expectUnchangedAfterCycles(4, true, cycles(10));
}
