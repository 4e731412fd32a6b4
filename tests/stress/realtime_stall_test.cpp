// A real-time audio thread must never wait for a thread that can be preempted. The audio thread
// runs at real-time priority and shares one processor with a thread that loads banks, sets
// parameters and selects programs at normal priority, so the loader is regularly preempted in
// the middle of a change. Every 256-frame block must still end within 200 microseconds.
//
// Needs real-time scheduling, processor pinning and a second processor for the watchdog; where
// the system refuses any of them the test is skipped with a message. ThreadSanitizer's runtime
// takes locks of its own around the audio thread's accesses and slows them tenfold, so under it
// the test is skipped too (the two-thread stress test covers the hand-over there). Under
// AddressSanitizer, unoptimised, one block alone takes longer than the bound: there only a
// stall fails the test.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/entry.h"
#include "tests/support/interface_numbers.h"

#if defined(__SANITIZE_THREAD__)
#define TARVIC_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TARVIC_UNDER_TSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TARVIC_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVIC_UNDER_ASAN 1
#endif
#endif

namespace {
using Clock = std::chrono::steady_clock;
constexpr int32_t kFrames = 256;
constexpr auto kWorstAllowed = std::chrono::microseconds(200);
constexpr auto kRunFor = std::chrono::seconds(2);
constexpr auto kPeriod = std::chrono::microseconds(700);
// A block this long is a stall: the watchdog lowers the audio thread's priority so that the
// loader can run again, and the test ends instead of waiting for the kernel's throttling.
constexpr auto kStall = std::chrono::milliseconds(50);

intptr_t quietHost(EffectRecord*, int32_t code, int32_t, intptr_t, void*, float) {
    return code == wire::request::kVersion ? wire::kInterfaceVersion : 0;
}

bool pinToProcessor(pthread_t thread, int processor) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    return pthread_setaffinity_np(thread, sizeof set, &set) == 0;
}

// The first two processors this process may use, or -1 where there are fewer.
std::pair<int, int> twoProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return {-1, -1};
    int found[2] = {-1, -1}, count = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && count < 2; ++cpu)
        if (CPU_ISSET(cpu, &set)) found[count++] = cpu;
    return {found[0], found[1]};
}

bool makeRealTime(pthread_t thread, int policy, int priority) {
    sched_param param{};
    param.sched_priority = priority;
    return pthread_setschedparam(thread, policy, &param) == 0;
}

struct Shared {
    EffectRecord* record = nullptr;
    std::atomic<bool> stop{false};
    std::atomic<bool> audioReady{false}, audioRefused{false};
    std::atomic<int64_t> blockStartedNs{0}; // 0 between blocks
    std::atomic<long> loads{0};
};

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Loads whole banks, sets parameters and changes programs for as long as the test runs.
void loadWithoutPause(Shared& shared) {
    EffectRecord* record = shared.record;
    std::vector<uint8_t> bank(13824);
    {
        void* live = nullptr;
        const intptr_t size = record->dispatcher(record, wire::op::kGetChunk, 0, 0, &live, 0.0f);
        std::memcpy(bank.data(), live, size_t(size));
    }
    for (long n = 0; !shared.stop.load(std::memory_order_relaxed); ++n) {
        record->dispatcher(record, wire::op::kSetChunk, 0, intptr_t(bank.size()), bank.data(),
                           0.0f);
        record->setParameter(record, int32_t(n % 30), float(n % 7) / 7.0f);
        record->dispatcher(record, wire::op::kSetProgram, 0, n % 16, nullptr, 0.0f);
        shared.loads.fetch_add(1, std::memory_order_relaxed);
    }
}

// Processes a block every period until the time is up; answers the longest block.
Clock::duration processOnSchedule(Shared& shared) {
    std::vector<float> left(kFrames), right(kFrames);
    float* channels[2] = {left.data(), right.data()};
    Clock::duration worst{};
    auto next = Clock::now();
    const auto end = next + kRunFor;
    for (long n = 0; Clock::now() < end && !shared.stop.load(); ++n) {
        next += kPeriod;
        std::this_thread::sleep_until(next);
        for (int32_t i = 0; i < kFrames; ++i)
            left[size_t(i)] = right[size_t(i)] = 0.25f * std::sin(0.01f * float(i + n * kFrames));
        const auto start = Clock::now();
        shared.blockStartedNs.store(nowNs());
        shared.record->processReplacing(shared.record, channels, channels, kFrames);
        shared.blockStartedNs.store(0);
        worst = std::max(worst, Clock::now() - start);
    }
    return worst;
}
} // namespace

TEST(RealTimeAudio, BlocksNeverWaitForAPreemptedLoader) {
#ifdef TARVIC_UNDER_TSAN
    GTEST_SKIP() << "block times mean nothing under ThreadSanitizer";
#endif
    const auto [shared_cpu, watchdog_cpu] = twoProcessors();
    if (watchdog_cpu < 0) GTEST_SKIP() << "needs two processors (one for the watchdog)";

    Shared shared;
    shared.record = VSTPluginMain(&quietHost);
    ASSERT_NE(nullptr, shared.record);
    Clock::duration worst{};

    std::thread audio([&] {
        const pthread_t self = pthread_self();
        if (!pinToProcessor(self, shared_cpu) ||
            !makeRealTime(self, SCHED_FIFO, sched_get_priority_min(SCHED_FIFO) + 10)) {
            shared.audioRefused = true;
            return;
        }
        shared.audioReady = true;
        worst = processOnSchedule(shared);
        shared.stop = true;
    });
    while (!shared.audioReady && !shared.audioRefused)
        std::this_thread::yield();
    if (shared.audioRefused) {
        audio.join();
        shared.record->dispatcher(shared.record, wire::op::kClose, 0, 0, nullptr, 0.0f);
        GTEST_SKIP() << "the system refuses real-time priority or pinning for the audio thread";
    }

    std::thread loader([&] {
        pinToProcessor(pthread_self(), shared_cpu);
        loadWithoutPause(shared);
    });
    // The watchdog runs on the other processor so it can act while the audio thread spins.
    pinToProcessor(pthread_self(), watchdog_cpu);
    bool stalled = false;
    while (!shared.stop) {
        const int64_t started = shared.blockStartedNs.load();
        if (started && nowNs() - started > std::chrono::nanoseconds(kStall).count()) {
            stalled = true;
            makeRealTime(audio.native_handle(), SCHED_OTHER, 0);
            shared.stop = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    audio.join();
    loader.join();
    shared.record->dispatcher(shared.record, wire::op::kClose, 0, 0, nullptr, 0.0f);

    const auto worstUs = std::chrono::duration_cast<std::chrono::microseconds>(worst).count();
    RecordProperty("worst_block_us", std::to_string(worstUs));
    RecordProperty("loads", std::to_string(shared.loads.load()));
    EXPECT_FALSE(stalled) << "a block spun for more than " << kStall.count()
                          << " ms while the loader was preempted";
#ifndef TARVIC_UNDER_ASAN
    EXPECT_LE(worstUs, kWorstAllowed.count()) << "microseconds, the worst block";
#endif
    EXPECT_GT(shared.loads.load(), 10) << "the loader hardly ran";
}
