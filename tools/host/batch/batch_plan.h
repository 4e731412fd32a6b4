// Which audio files a run processes and where each one goes. One input file goes where --output
// says: a file, or a folder (a name ending in '/', or an existing folder) that gets the input's
// name. Several inputs, or a folder among them, make a batch, which goes into a folder.
#pragma once

#include <string>
#include <vector>

struct AudioJob {
    std::string input;
    std::string output;
};

// Whether the inputs make a batch: more than one, or a folder.
bool isBatch(const std::vector<std::string>& inputs);

// Whether an output names a folder: it ends in '/' or is an existing folder.
bool namesFolder(const std::string& output);

// The name a processed file takes: the input's own, with ".wav" in place of an extension that
// is neither .wav nor .flac (the only files written), e.g. "take.aiff" gives "take.wav".
std::string processedName(const std::string& input);

// Whether a file name is one of the audio files libsndfile reads, by its extension.
bool isAudioFileName(const std::string& name);

// The audio files of a folder, by name in byte order; hidden files and subfolders are left out.
// Entries named like audio files that are not files (folders, links to nothing, loops of
// links, devices) are added to `skipped`, when given, as "'path': why". Throws HostError when
// the folder cannot be listed.
std::vector<std::string> audioFilesIn(const std::string& folder,
                                      std::vector<std::string>* skipped = nullptr);

// Every file of the inputs (folders expanded) with the output it writes into `outputFolder`.
// Throws HostError, before anything runs, when the output is not a folder, a folder does not
// exist or holds no audio file, two inputs would write the same output, or an output is one of
// the inputs (however it is reached: by another name, a link or the same folder).
std::vector<AudioJob> planBatch(const std::vector<std::string>& inputs,
                                const std::string& outputFolder,
                                std::vector<std::string>* skipped = nullptr);

// A single input's job: `output` itself, or in a folder the input's processed name; refused as
// planBatch refuses an output that is its own input.
AudioJob planSingle(const std::string& input, const std::string& output);
