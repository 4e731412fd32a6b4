/*
 * Gathers every file one run reads and every file it writes, each paired with the role that names
 * it in an error, and hands both lists to refuseSharedFiles. Options left empty are not used by
 * the run, so they are skipped rather than listed.
 */
#include "tools/host/run/run_files.h"

#include "tools/host/outputs/file_identity.h"

namespace {

void addIfGiven(std::vector<RoleOfFile>& files, const std::string& path, const char* role) {
    if (!path.empty()) files.push_back({path, role});
}

} // namespace

void refuseClashingFiles(const HostOptions& options, const std::vector<AudioJob>& jobs) {
    std::vector<RoleOfFile> reads;
    addIfGiven(reads, options.pluginPath, "the plug-in");
    addIfGiven(reads, options.presetToLoad, "the --load-preset file");
    addIfGiven(reads, options.chunkToLoad, "the --load-chunk file");
    // Each job adds its input to the reads and its output to the writes. The output's role names
    // its input, so a clash inside a batch says which file it came from.
    for (const AudioJob& job : jobs)
        reads.push_back({job.input, "an input"});
    std::vector<RoleOfFile> writes;
    for (const AudioJob& job : jobs)
        writes.push_back({job.output, "the output of '" + job.input + "'"});
    addIfGiven(writes, options.plotPath, "the --plot output");
    addIfGiven(writes, options.spectrumPath, "the --spectrum output");
    addIfGiven(writes, options.editorPicturePath, "the --editor-picture output");
    addIfGiven(writes, options.presetToSave, "the --save-preset output");
    addIfGiven(writes, options.programChunkToSave, "the --save-program-chunk output");
    addIfGiven(writes, options.bankChunkToSave, "the --save-bank-chunk output");
    refuseSharedFiles(reads, writes);
}
