// What the process benchmarks share: the plug-in to load, a host's buffers, the frame counter.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr unsigned kSettingsSeed = 2024;

// TARVIC_PLUGIN when set, else the plug-in of this build.
const char* pluginPath();

// A host's stereo buffers, the inputs holding seeded noise of the given peak level.
struct StereoBuffers {
    explicit StereoBuffers(size_t frames, float level = 0.5f);
    std::vector<float> inLeft, inRight, outLeft, outRight;
    float* inputs[2] = {inLeft.data(), inRight.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
};

// Items are stereo frames; per_frame is the time per frame.
void countFrames(benchmark::State& state, int32_t frames);
