#include "tools/host/run/run_steps.h"

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <optional>

#include "host/opcodes.h"
#include "tools/host/pictures/editor_picture.h"
#include "tools/host/pictures/response_plot.h"
#include "tools/host/plugin/effect_listing.h"
#include "tools/host/plugin/parameter_settings.h"
#include "tools/host/presets/preset_files.h"
#include "tools/host/run/host_error.h"

namespace {
std::optional<LoadedSettings> readSettingsFile(EffectInstance& effect, const HostOptions& options) {
    if (!options.presetToLoad.empty() && !options.chunkToLoad.empty())
        throw HostError("give either --load-preset or --load-chunk, not both");
    if (!options.presetToLoad.empty()) return readPresetFile(options.presetToLoad, effect);
    if (!options.chunkToLoad.empty()) return readChunkFile(options.chunkToLoad, effect);
    return std::nullopt;
}

void selectProgram(EffectInstance& effect, const HostOptions& options) {
    const int32_t program = options.program.value_or(effect.currentProgram());
    if (program < 0 || program >= effect.programCount())
        throw HostError("program " + std::to_string(program) + " does not exist (0 to " +
                        std::to_string(effect.programCount() - 1) + ")");
    // Selecting designs every band at the rate already given, also for the effect's start-up
    // program, whose filters are not designed until it is selected.
    effect.selectProgram(program);
}

// Names and plain ranges come from a scratch effect, whose creation costs as much as the
// working one's; settings by index need only the number of parameters.
std::vector<ParameterInfo> parametersFor(const std::vector<ParameterSetting>& settings,
                                         EffectInstance& effect, const PluginLibrary& library,
                                         const HostOptions& options) {
    const bool allByIndex =
        std::all_of(settings.begin(), settings.end(),
                    [](const ParameterSetting& s) { return s.index.has_value(); });
    if (allByIndex) return std::vector<ParameterInfo>(size_t(effect.parameterCount()));
    return describeParameters(library, effect.sampleRate(), options.blockSize);
}

void applyParameterSettings(EffectInstance& effect, const PluginLibrary& library,
                            const HostOptions& options) {
    if (options.parameterSettings.empty()) return;
    std::vector<ParameterSetting> settings;
    for (const std::string& text : options.parameterSettings)
        settings.push_back(parseParameterSetting(text));
    const std::vector<ParameterInfo> parameters = parametersFor(settings, effect, library, options);
    for (const ParameterSetting& setting : settings) {
        const auto [index, normalised] =
            resolveParameterSetting(setting, parameters, options.force);
        effect.setParameter(index, normalised);
    }
}

void saveSettings(EffectInstance& effect, PendingOutputs& outputs, const HostOptions& options) {
    if (!options.presetToSave.empty()) writePresetFile(options.presetToSave, effect, outputs);
    if (!options.programChunkToSave.empty())
        writeChunkFile(options.programChunkToSave, ChunkKind::Program, effect, outputs);
    if (!options.bankChunkToSave.empty())
        writeChunkFile(options.bankChunkToSave, ChunkKind::Bank, effect, outputs);
}

void plotResponse(EffectInstance& effect, PendingOutputs& outputs, const HostOptions& options) {
    const ResponseCurve curve(effect.chunk(ChunkKind::Program), effect.sampleRate());
    ResponsePlot(curve, pictureTitle(effect)).writePng(outputs.begin(options.plotPath));
}

} // namespace

std::string pictureTitle(EffectInstance& effect) {
    return effect.text(opcode::kGetEffectName) + "  \u2014  " +
           effect.text(opcode::kGetProgramName) + "  \u2014  " +
           std::to_string(int(effect.sampleRate())) + " Hz";
}

// Every output is claimed before any work, so a run that would be refused at the end is
// refused at the start instead.
void claimSettingsOutputs(PendingOutputs& outputs, const HostOptions& options) {
    for (const std::string* path :
         {&options.plotPath, &options.editorPicturePath, &options.presetToSave,
          &options.programChunkToSave, &options.bankChunkToSave})
        if (!path->empty()) outputs.claim(*path);
    if (!options.presetToSave.empty()) presetKindOf(options.presetToSave);
}

// The program is selected first, so a loaded bank or program takes effect in it: after a
// load the effect re-selects its current program from the loaded bytes. A bank's other
// programs keep exactly the bytes it carried.
void configureEffect(EffectInstance& effect, const PluginLibrary& library,
                     const HostOptions& options) {
    const std::optional<LoadedSettings> loaded = readSettingsFile(effect, options);
    selectProgram(effect, options);
    if (loaded) effect.loadChunk(loaded->kind, loaded->chunk);
    applyParameterSettings(effect, library, options);
}

void lookAndSave(EffectInstance& effect, PendingOutputs& outputs, const HostOptions& options) {
    if (options.list) {
        errno = 0;
        printEffectListing(effect, std::cout);
        requireWritten(std::cout, "the listing");
    }
    saveSettings(effect, outputs, options);
    if (!options.plotPath.empty()) plotResponse(effect, outputs, options);
    if (!options.editorPicturePath.empty())
        writeEditorPicture(effect, outputs.begin(options.editorPicturePath));
}
