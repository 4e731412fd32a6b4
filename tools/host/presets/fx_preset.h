// The preset files hosts exchange, in their opaque-chunk form: .fxp holds one program's chunk,
// .fxb the bank's. Every header field is big-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/host/plugin/effect_instance.h"

struct PresetIdentity {
    int32_t pluginId = 0;
    int32_t pluginVersion = 0;
    int32_t programCount = 0;
};

struct FxPreset {
    ChunkKind kind = ChunkKind::Program;
    PresetIdentity identity;
    std::string programName; // program presets only
    std::vector<uint8_t> chunk;
};

std::vector<uint8_t> encodeFxPreset(const FxPreset& preset);
// The size of the largest preset that can hold a bank chunk of this size: no valid preset of
// the effect is larger.
size_t largestFxPresetSize(size_t bankChunkSize);

// Reads a preset and checks it against what the loaded effect expects: its id and the size
// of the chunk of that kind. Throws HostError naming the first thing that does not fit.
FxPreset decodeFxPreset(const std::vector<uint8_t>& bytes, int32_t expectedPluginId,
                        size_t programChunkSize, size_t bankChunkSize);

// "'3xn9'": an identifier as its four characters.
std::string fourCharacterText(int32_t id);
