// A fresh effect with a recording host, driven through its own operations.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/tarvic.h"
#include "tests/support/recording_host.h"

class EffectTest : public ::testing::Test {
  protected:
    RecordingHost host;
    std::unique_ptr<Tarvic> effect{new Tarvic(&RecordingHost::callback)};

    TarvicProgram& program(int index) {
        void* bank = nullptr;
        effect->getChunk(&bank, false);
        return static_cast<TarvicProgram*>(bank)[index];
    }
    TarvicProgram& currentProgram() { return program(effect->getCurrentProgram()); }

    std::vector<uint8_t> bankBytes() {
        void* bank = nullptr;
        int32_t size = effect->getChunk(&bank, false);
        auto* bytes = static_cast<uint8_t*>(bank);
        return {bytes, bytes + size};
    }

    // Processes a stereo block in place and returns it.
    void processInPlace(std::vector<float>& left, std::vector<float>& right) {
        float* channels[2] = {left.data(), right.data()};
        effect->process(channels, channels, static_cast<int32_t>(left.size()));
    }
};

// A deterministic test signal: a few sines and a click, per channel.
std::vector<float> testSignal(size_t frames, int channel);

// Bitwise comparison of float arrays, so that -0 and NaN patterns count too.
inline bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}
