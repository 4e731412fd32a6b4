/*
 * Moves effect settings between files and the effect. Before reading, it fetches the effect's
 * current program and bank chunks only to learn their sizes. Those sizes cap how much of the file
 * is read and fix what the file must contain. Writing fetches the chunk of the wanted kind and
 * writes it to the output begun for the path. Preset files wrap the chunk in the fx_preset
 * container. Chunk files hold only the bare bytes.
 */
#include "tools/host/presets/preset_files.h"

#include <algorithm>
#include <cctype>

#include "host/opcodes.h"
#include "tools/host/presets/fx_preset.h"
#include "tools/host/run/host_error.h"

namespace {
// The chunk sizes of this effect, learnt from the effect itself.
struct ChunkSizes {
    size_t program;
    size_t bank;
};

ChunkSizes chunkSizesOf(EffectInstance& effect) {
    // Each kind's whole chunk is fetched from the effect just to take its size.
    return {effect.chunk(ChunkKind::Program).size(), effect.chunk(ChunkKind::Bank).size()};
}

bool endsWith(std::string text, const std::string& ending) {
    // The text is taken by value, so lowering its case leaves the caller's path alone and ".FXP"
    // still matches.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

std::string refusal(const std::string& path, const std::string& reason) {
    return "preset '" + path + "': " + reason;
}
} // namespace

ChunkKind presetKindOf(const std::string& path) {
    if (endsWith(path, ".fxp")) return ChunkKind::Program;
    if (endsWith(path, ".fxb")) return ChunkKind::Bank;
    throw HostError("preset '" + path + "' must end in .fxp (a program) or .fxb (the bank)");
}

LoadedSettings readPresetFile(const std::string& path, EffectInstance& effect) {
    const ChunkSizes sizes = chunkSizesOf(effect);
    const std::vector<uint8_t> bytes =
        readWholeFile(path, "preset", largestFxPresetSize(std::max(sizes.program, sizes.bank)));
    try {
        // The kind comes from the file's magic, not its extension, so a bank saved under a .fxp
        // name still reads as a bank.
        FxPreset preset =
            decodeFxPreset(bytes, effect.record().uniqueId, sizes.program, sizes.bank);
        return {preset.kind, std::move(preset.chunk)};
    } catch (const HostError& error) {
        // Decoding errors gain the path as a prefix so the message says which file failed.
        throw HostError(refusal(path, error.what()));
    }
}

LoadedSettings readChunkFile(const std::string& path, EffectInstance& effect) {
    const ChunkSizes sizes = chunkSizesOf(effect);
    std::vector<uint8_t> bytes = readWholeFile(path, "chunk", std::max(sizes.program, sizes.bank));
    // Program size is tried first, so when both sizes are equal a chunk file is always read as a
    // program.
    if (bytes.size() == sizes.program) return {ChunkKind::Program, std::move(bytes)};
    if (bytes.size() == sizes.bank) return {ChunkKind::Bank, std::move(bytes)};
    throw HostError("chunk '" + path + "' has " + std::to_string(bytes.size()) +
                    " bytes; the effect's program chunk has " + std::to_string(sizes.program) +
                    " and its bank chunk " + std::to_string(sizes.bank));
}

void writePresetFile(const std::string& path, EffectInstance& effect, PendingOutputs& outputs) {
    FxPreset preset;
    // A bad extension throws here, before the effect is asked for anything or an output is begun.
    preset.kind = presetKindOf(path);
    preset.identity = {effect.record().uniqueId, effect.record().version, effect.programCount()};
    if (preset.kind == ChunkKind::Program)
        preset.programName = effect.text(opcode::kGetProgramName);
    preset.chunk = effect.chunk(preset.kind);
    writeWholeFile(outputs.begin(path), encodeFxPreset(preset));
}

void writeChunkFile(const std::string& path, ChunkKind kind, EffectInstance& effect,
                    PendingOutputs& outputs) {
    writeWholeFile(outputs.begin(path), effect.chunk(kind));
}
