// A host's two threads at once: one processes audio without pause while the other sets
// parameters, selects programs and loads program and bank chunks. Run under ThreadSanitizer
// (make tsan) it shows the hand-over is race-free; in every build it checks that the audio
// stays finite and that the bank ends exactly as the last operations left it.
// TARVIC_STRESS_SECONDS sets the duration (3 seconds by default).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "engine/tarvic_program.h"
#include "host/entry.h"
#include "tests/support/interface_numbers.h"

namespace {
intptr_t quietHost(EffectRecord*, int32_t code, int32_t, intptr_t, void*, float) {
    return code == wire::request::kVersion ? wire::kInterfaceVersion : 0;
}

double stressSeconds() {
    const char* text = std::getenv("TARVIC_STRESS_SECONDS");
    return text ? std::atof(text) : 3.0;
}

struct Operation {
    enum Kind { Parameter, Program, ProgramChunk } kind;
    int32_t index;
    float value;
    std::vector<uint8_t> chunk;
};

class Effect {
  public:
    Effect() : record(VSTPluginMain(&quietHost)) {}
    ~Effect() { dispatch(wire::op::kClose); }
    intptr_t dispatch(int32_t code, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr) {
        return record->dispatcher(record, code, index, value, ptr, 0.0f);
    }
    std::vector<uint8_t> bank() {
        void* data = nullptr;
        const intptr_t size = dispatch(wire::op::kGetChunk, 0, 0, &data);
        return {static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size};
    }
    void apply(const Operation& op) {
        switch (op.kind) {
        case Operation::Parameter:
            record->setParameter(record, op.index, op.value);
            break;
        case Operation::Program:
            dispatch(wire::op::kSetProgram, 0, op.index);
            break;
        case Operation::ProgramChunk:
            dispatch(wire::op::kSetChunk, 1, intptr_t(op.chunk.size()),
                     const_cast<uint8_t*>(op.chunk.data()));
            break;
        }
    }

    EffectRecord* record;
};

// A bank of usable settings with its own names, as another session of the host saved it.
std::vector<uint8_t> randomBank(std::mt19937& random) {
    Effect source;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int p = 0; p < 16; ++p) {
        source.dispatch(wire::op::kSetProgram, 0, p);
        for (int32_t i = 0; i < 30; ++i)
            source.record->setParameter(source.record, i, unit(random));
        std::string name = "Stress " + std::to_string(random() % 1000);
        source.dispatch(wire::op::kSetProgramName, 0, 0, name.data());
    }
    return source.bank();
}

Operation randomOperation(std::mt19937& random, const std::vector<uint8_t>& bank) {
    std::uniform_real_distribution<float> value(-0.2f, 1.2f); // a little beyond the ranges too
    switch (random() % 10) {
    case 0:
        return {Operation::Program, int32_t(random() % 16), 0.0f, {}};
    case 1: {
        const size_t program = random() % 16;
        auto first = bank.begin() + program * sizeof(TarvicProgram);
        return {Operation::ProgramChunk, 0, 0.0f, {first, first + sizeof(TarvicProgram)}};
    }
    default:
        return {Operation::Parameter, int32_t(random() % 30), value(random), {}};
    }
}

// The history of every program that was current since the bank load is the audio thread's: a
// program keeps what the last block left in it when another one is selected. Everything else
// must match.
void forgetAudioHistory(std::vector<uint8_t>& bank, const std::vector<int32_t>& wereCurrent) {
    for (int32_t current : wereCurrent) {
        auto* program = reinterpret_cast<TarvicProgram*>(bank.data()) + current;
        for (EqBand& band : program->bands)
            band.left = band.right = ChannelHistory{};
    }
}
} // namespace

TEST(ConcurrentHost, AudioAndSettingsOnTwoThreads) {
    std::mt19937 random(20261212);
    Effect effect;
    std::atomic<bool> running{true};
    std::atomic<long> blocks{0}, nonFinite{0};

    std::thread audio([&] {
        std::vector<float> left(256), right(256);
        float* channels[2] = {left.data(), right.data()};
        for (long n = 0; running.load(std::memory_order_relaxed); ++n) {
            for (size_t i = 0; i < left.size(); ++i) {
                left[i] = 0.5f * std::sin(0.03f * float(i + n * 256));
                right[i] = 0.5f * std::sin(0.17f * float(i + n * 256));
            }
            effect.record->processReplacing(effect.record, channels, channels, 256);
            for (size_t i = 0; i < left.size(); ++i)
                if (!std::isfinite(left[i]) || !std::isfinite(right[i])) ++nonFinite;
            ++blocks;
        }
    });

    // Since the last bank load: the bank, the program current when it was loaded, the ops.
    std::vector<uint8_t> lastBank;
    int32_t programAtLoad = 0;
    std::vector<Operation> since;
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(stressSeconds());
    long operations = 0;
    while (std::chrono::steady_clock::now() < end || lastBank.empty()) {
        if (random() % 50 == 0 || lastBank.empty()) {
            lastBank = randomBank(random);
            programAtLoad = int32_t(effect.dispatch(wire::op::kGetProgram));
            ASSERT_EQ(13824, effect.dispatch(wire::op::kSetChunk, 0, 13824, lastBank.data()));
            since.clear();
        } else {
            since.push_back(randomOperation(random, lastBank));
            effect.apply(since.back());
        }
        ++operations;
    }
    running = false;
    audio.join();

    Effect reference;
    reference.dispatch(wire::op::kSetProgram, 0, programAtLoad);
    reference.dispatch(wire::op::kSetChunk, 0, 13824, lastBank.data());
    for (const Operation& op : since)
        reference.apply(op);

    const int32_t current = int32_t(effect.dispatch(wire::op::kGetProgram));
    ASSERT_EQ(reference.dispatch(wire::op::kGetProgram), current);
    std::vector<int32_t> wereCurrent{programAtLoad};
    for (const Operation& op : since)
        if (op.kind == Operation::Program) wereCurrent.push_back(op.index);
    auto expected = reference.bank(), actual = effect.bank();
    forgetAudioHistory(expected, wereCurrent);
    forgetAudioHistory(actual, wereCurrent);
    EXPECT_TRUE(expected == actual);
    EXPECT_EQ(0, nonFinite.load());
    EXPECT_GT(blocks.load(), 10);
    RecordProperty("blocks", std::to_string(blocks.load()));
    RecordProperty("operations", std::to_string(operations));
}
