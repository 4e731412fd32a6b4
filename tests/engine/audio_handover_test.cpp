// Blocks that find the bank held by another thread: they never wait, run on the program as the
// last block left it, and once the bank is free again the audio continues exactly as if it had
// never been held. Each case runs the same steps on two effects, one whose bank is held during
// some blocks, and demands the same output samples and the same bank bytes. The one exception is
// a program left before the audio thread held the bank again: its history stays as the last
// block with the bank left it, as a host's timing could have had it anyway.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/tarvic.h"
#include "tests/engine/effect_fixture.h"
#include "tests/support/recording_host.h"

namespace {
// The effect with its bank lock in reach, to play a control thread that holds it.
class HeldTarvic : public Tarvic {
  public:
    HeldTarvic() : Tarvic(&RecordingHost::callback) {}
    BankLock& lock() { return bankLock; }
};

struct Step {
    enum Kind { Block, HoldBank, FreeBank, SetParameter, SelectProgram } kind;
    int32_t index = 0; // a block's length when not 0
    float value = 0.0f;
};

struct Outcome {
    std::vector<float> audio;
    std::vector<uint8_t> bank;
};

Outcome run(const std::vector<Step>& steps, bool holdWhenAsked) {
    RecordingHost host;
    HeldTarvic effect;
    effect.selectProgram(1);
    for (int32_t i = 0; i < kParameterCount; ++i)
        effect.setParameter(i, 0.15f + 0.025f * float(i));
    Outcome outcome;
    int blocks = 0;
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Block: {
            const size_t frames = step.index ? size_t(step.index) : 300;
            auto left = testSignal(frames + 64 * blocks, 0);
            auto right = testSignal(frames + 64 * blocks, 1);
            left.erase(left.begin(), left.begin() + 64 * blocks); // the signal goes on
            right.erase(right.begin(), right.begin() + 64 * blocks);
            float* channels[2] = {left.data(), right.data()};
            effect.process(channels, channels, int32_t(left.size()));
            outcome.audio.insert(outcome.audio.end(), left.begin(), left.end());
            outcome.audio.insert(outcome.audio.end(), right.begin(), right.end());
            ++blocks;
            break;
        }
        case Step::HoldBank:
            if (holdWhenAsked) {
                EXPECT_TRUE(effect.lock().tryLock());
            }
            break;
        case Step::FreeBank:
            if (holdWhenAsked) effect.lock().unlock();
            break;
        case Step::SetParameter:
            effect.setParameter(step.index, step.value);
            break;
        case Step::SelectProgram:
            effect.selectProgram(step.index);
            break;
        }
    }
    void* bank = nullptr;
    const int32_t size = effect.getChunk(&bank, false);
    outcome.bank.assign(static_cast<uint8_t*>(bank), static_cast<uint8_t*>(bank) + size);
    return outcome;
}
} // namespace

TEST(AudioHandover, BlocksWithTheBankHeldContinueAsIfItWereFree) {
    using S = Step;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int leftProgram; // whose history may lag, or -1
    };
    const std::vector<Case> cases = {
        {"held for one block",
         {{S::Block}, {S::HoldBank}, {S::Block}, {S::FreeBank}, {S::Block}},
         -1},
        {"a band designed after held blocks",
         {{S::Block},
          {S::HoldBank},
          {S::Block},
          {S::Block},
          {S::FreeBank},
          {S::SetParameter, 13, 0.8f},
          {S::Block},
          {S::Block}},
         -1},
        {"a band designed between blocks that held the bank, then a held one",
         {{S::Block},
          {S::SetParameter, 4, 0.2f},
          {S::Block},
          {S::HoldBank},
          {S::Block},
          {S::FreeBank},
          {S::Block}},
         -1},
        {"short blocks, a band designed between them",
         {{S::Block, 5},
          {S::SetParameter, 17, 0.6f},
          {S::Block, 3},
          {S::HoldBank},
          {S::Block, 7},
          {S::Block, 1},
          {S::FreeBank},
          {S::Block, 8},
          {S::Block, 2}},
         -1},
        {"a program selected after a held block",
         {{S::Block},
          {S::HoldBank},
          {S::Block},
          {S::FreeBank},
          {S::SelectProgram, 4},
          {S::SetParameter, 2, 0.9f},
          {S::Block}},
         1},
    };
    for (const Case& c : cases) {
        Outcome free = run(c.steps, false), held = run(c.steps, true);
        EXPECT_TRUE(free.audio == held.audio) << c.name;
        if (c.leftProgram >= 0) {
            for (Outcome* outcome : {&free, &held}) {
                auto* left = reinterpret_cast<TarvicProgram*>(outcome->bank.data()) + c.leftProgram;
                for (EqBand& band : left->bands)
                    band.left = band.right = ChannelHistory{};
            }
        }
        EXPECT_TRUE(free.bank == held.bank) << c.name;
    }
}

// A held block changes no byte of the bank. Before the audio thread has ever seen the bank it
// has no program to run on and passes the audio through; after that it filters.
TEST(AudioHandover, ABlockWithTheBankHeldLeavesTheBankAlone) {
    RecordingHost host;
    HeldTarvic effect;
    effect.selectProgram(0);
    effect.setParameter(0, 0.9f);
    void* bank = nullptr;
    const int32_t size = effect.getChunk(&bank, false);
    const auto bankNow = [&] {
        return std::vector<uint8_t>(static_cast<uint8_t*>(bank),
                                    static_cast<uint8_t*>(bank) + size);
    };
    for (bool seenBefore : {false, true}) {
        const auto input = testSignal(512, 0), inputRight = testSignal(512, 1);
        auto left = input, right = inputRight;
        float* channels[2] = {left.data(), right.data()};
        if (seenBefore) {
            effect.process(channels, channels, 512);
            // Fresh samples in the same buffers, which the channel pointers keep showing.
            std::copy(input.begin(), input.end(), left.begin());
            std::copy(inputRight.begin(), inputRight.end(), right.begin());
        }
        const std::vector<uint8_t> before = bankNow();
        ASSERT_TRUE(effect.lock().tryLock());
        effect.process(channels, channels, 512);
        effect.lock().unlock();
        EXPECT_EQ(seenBefore, left != input);
        EXPECT_TRUE(before == bankNow()) << seenBefore;
    }
}
