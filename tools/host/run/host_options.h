// Everything the command line asks of one run of the tool.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct HostOptions {
    std::string pluginPath;

    // Settings, applied in this order: the program, a loaded bank or program (preset or
    // chunk), then the parameter settings as given.
    std::string presetToLoad;
    std::string chunkToLoad;
    std::optional<int32_t> program;
    std::vector<std::string> parameterSettings;
    bool force = false; // allows values outside a parameter's range
    bool edit = false;  // the user designs in the effect's editor, after the settings above

    // Looking.
    bool list = false;
    std::string plotPath;
    std::string editorPicturePath;
    std::string spectrumPath; // the input's and output's spectra with the response

    // Saving the settings.
    std::string presetToSave;
    std::string programChunkToSave;
    std::string bankChunkToSave;

    // Processing: the inputs as given, files or folders; the output, a file or a folder (see
    // batch_plan.h). A run of one file processes `inputPath` into `outputPath`, which it
    // resolves to a file.
    std::vector<std::string> inputPaths;
    std::string inputPath;
    std::string outputPath;
    int32_t jobs = 0; // files processed at once in a batch; 0 for one per processor
    bool keepSampleFormat = false;
    float sampleRate = 44100.0f; // when no input file gives one
    int32_t blockSize = 512;

    bool overwrite = false;
    bool quiet = false;
};
