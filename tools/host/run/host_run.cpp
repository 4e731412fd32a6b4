#include "tools/host/run/host_run.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <optional>

#include "platform/lazy/lazy_loading.h"
#include "tools/host/analysis/welch_plot.h"
#include "tools/host/analysis/welch_taps.h"
#include "tools/host/audio/audio_files.h"
#include "tools/host/audio/audio_pipeline.h"
#include "tools/host/audio/progress_bar.h"
#include "tools/host/batch/batch_plan.h"
#include "tools/host/batch/batch_run.h"
#include "tools/host/design/design_session.h"
#include "tools/host/outputs/pending_outputs.h"
#include "tools/host/plugin/effect_instance.h"
#include "tools/host/plugin/plugin_library.h"
#include "tools/host/run/host_error.h"
#include "tools/host/run/run_files.h"
#include "tools/host/run/run_steps.h"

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
