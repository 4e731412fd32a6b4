// Preset and chunk files read into the effect and written from it.
#pragma once

#include <string>
#include <vector>

#include "tools/host/outputs/pending_outputs.h"
#include "tools/host/plugin/effect_instance.h"

// Settings read from a file, not yet handed to the effect.
struct LoadedSettings {
    ChunkKind kind = ChunkKind::Program;
    std::vector<uint8_t> chunk;
};

// Reads an .fxp or .fxb preset (told apart by content) and checks it against the effect.
LoadedSettings readPresetFile(const std::string& path, EffectInstance& effect);
// Reads a raw chunk: a program's or the bank's, told apart by the effect's sizes.
LoadedSettings readChunkFile(const std::string& path, EffectInstance& effect);

// Writes the current program (.fxp) or the bank (.fxb), by the path's extension.
void writePresetFile(const std::string& path, EffectInstance& effect, PendingOutputs& outputs);
void writeChunkFile(const std::string& path, ChunkKind kind, EffectInstance& effect,
                    PendingOutputs& outputs);

// Refuses a preset path that ends in neither .fxp nor .fxb; throws HostError.
ChunkKind presetKindOf(const std::string& path);
