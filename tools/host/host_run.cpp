#include "tools/host/host_run.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <optional>

#include "host/opcodes.h"
#include "platform/lazy/lazy_loading.h"
#include "tools/host/audio_files.h"
#include "tools/host/audio_pipeline.h"
#include "tools/host/average_spectrum_plot.h"
#include "tools/host/average_spectrum_taps.h"
#include "tools/host/batch_plan.h"
#include "tools/host/batch_run.h"
#include "tools/host/design_session.h"
#include "tools/host/editor_picture.h"
#include "tools/host/effect_instance.h"
#include "tools/host/effect_listing.h"
#include "tools/host/host_error.h"
#include "tools/host/parameter_settings.h"
#include "tools/host/pending_outputs.h"
#include "tools/host/plugin_library.h"
#include "tools/host/preset_files.h"
#include "tools/host/progress_bar.h"
#include "tools/host/response_plot.h"
#include "tools/host/run_files.h"

namespace {
// The drawing, window and spectrum libraries are loaded when first used; a run that needs them
// finds out at once, in one line, when one is missing.
void requireDrawingLibraries(const HostOptions& options) {
    const bool draws = !options.plotPath.empty() || !options.spectrumPath.empty() ||
                       !options.editorPicturePath.empty() || options.edit;
    const char* why = nullptr;
    if (draws && loadLazyLibraries && !loadLazyLibraries(&why))
        throw HostError(std::string("cannot load the libraries for pictures and windows: ") + why);
}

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

std::string pictureTitle(EffectInstance& effect) {
    return effect.text(opcode::kGetEffectName) + "  \u2014  " +
           effect.text(opcode::kGetProgramName) + "  \u2014  " +
           std::to_string(int(effect.sampleRate())) + " Hz";
}

void plotResponse(EffectInstance& effect, PendingOutputs& outputs, const HostOptions& options) {
    const ResponseCurve curve(effect.chunk(ChunkKind::Program), effect.sampleRate());
    ResponsePlot(curve, pictureTitle(effect)).writePng(outputs.begin(options.plotPath));
}

void plotSpectra(SpectrumTaps& spectra, const ResponseCurve& curve, const std::string& title,
                 PendingOutputs& outputs, const HostOptions& options) {
    spectra.finish();
    const auto fileName = [](const std::string& path) {
        return std::filesystem::path(path).filename().string();
    };
    const SpectrumLabels labels{title, "input: " + fileName(options.inputPath),
                                "output: " + fileName(options.outputPath)};
    SpectrumPlot(spectra.input(), spectra.output(), curve, labels)
        .writePng(outputs.begin(options.spectrumPath));
}

void processFile(EffectInstance& effect, AudioReader& reader, AudioPipeline& pipeline,
                 PendingOutputs& outputs, const HostOptions& options) {
    const AudioFormat& input = reader.format();
    const int format = outputFileFormat(options.outputPath, input.format, options.keepSampleFormat);
    AudioWriter writer(outputs.begin(options.outputPath), format, input.channels, input.sampleRate,
                       input.frames);
    const double secondsPerFrame = 1.0 / input.sampleRate;
    ProgressBar progress(std::cerr, input.frames, secondsPerFrame,
                         ProgressBar::wanted(options.quiet, input.frames * secondsPerFrame));
    pipeline.run(effect, writer, progress);
    writer.finish();
}

// The one file of the run and the file it goes to; a folder as output takes the input's name.
HostOptions withOneFile(const HostOptions& given) {
    if (given.inputPaths.empty() != given.outputPath.empty())
        throw HostError("--input and --output go together");
    if (!given.spectrumPath.empty() && given.inputPaths.empty())
        throw HostError("--spectrum shows what the effect does to a file: give it with "
                        "--input and --output");
    HostOptions options = given;
    if (given.inputPaths.empty()) return options;
    const AudioJob job = planSingle(given.inputPaths.front(), given.outputPath);
    options.inputPath = job.input;
    options.outputPath = job.output;
    outputFileFormat(options.outputPath, 0, false);
    return options;
}
} // namespace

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

void runHost(const HostOptions& given) {
    requireDrawingLibraries(given);
    if (isBatch(given.inputPaths)) return runBatch(given);
    const HostOptions options = withOneFile(given);
    std::vector<AudioJob> job;
    if (!options.inputPath.empty()) job.push_back({options.inputPath, options.outputPath});
    refuseClashingFiles(options, job);
    PendingOutputs outputs(options.overwrite);
    if (!options.outputPath.empty()) outputs.claim(options.outputPath);
    if (!options.spectrumPath.empty()) outputs.claim(options.spectrumPath);
    claimSettingsOutputs(outputs, options);
    // The display is checked before anything takes time.
    std::optional<XSession> editing;
    if (options.edit) editing.emplace("--edit");
    std::optional<AudioReader> reader;
    // The taps outlive the pipeline, whose threads use them until it is gone.
    std::optional<SpectrumTaps> spectra;
    std::optional<AudioPipeline> pipeline;
    if (!options.inputPath.empty()) {
        reader.emplace(options.inputPath);
        if (!options.spectrumPath.empty())
            spectra.emplace(reader->format().sampleRate, reader->format().channels);
        // Reading starts now, while the plug-in loads and the effect is created and set up.
        pipeline.emplace(*reader, options.blockSize, spectra ? spectra->taps() : PipelineTaps{});
    }

    PluginLibrary library(options.pluginPath);
    EffectInstance effect(library);
    // The rate reaches the effect before any program or parameter, so every band is designed
    // at the rate it will run at.
    effect.prepare(reader ? float(reader->format().sampleRate) : options.sampleRate,
                   options.blockSize);
    configureEffect(effect, library, options);
    if (editing) designInEditor(effect, *editing);

    lookAndSave(effect, outputs, options);
    if (reader) {
        // The response the spectra are drawn with is the one the audio gets.
        std::optional<ResponseCurve> curve;
        if (spectra) curve.emplace(effect.chunk(ChunkKind::Program), effect.sampleRate());
        processFile(effect, *reader, *pipeline, outputs, options);
        if (spectra) plotSpectra(*spectra, *curve, pictureTitle(effect), outputs, options);
    }
    outputs.commit();
}
