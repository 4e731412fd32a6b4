// What the process benchmarks share: the plug-in to load, a host's buffers, the frame counter.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/engine/plain_cascade.h"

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

// One block of the plain loop on `bands`, copying input to output first as process does.
inline void filterPlainly(EqBand* bands, StereoBuffers& buffers, int32_t frames) {
    std::memcpy(buffers.outputs[0], buffers.inputs[0], sizeof(float) * frames);
    std::memcpy(buffers.outputs[1], buffers.inputs[1], sizeof(float) * frames);
    plain::filterCascade(bands, buffers.outputs[0], buffers.outputs[1], frames);
}

// Items are stereo frames; per_frame is the time per frame.
void countFrames(benchmark::State& state, int32_t frames);
