/*
 * Turns the command line's inputs and output into a list of input/output jobs before any audio is
 * touched. Folders are expanded by audioFilesIn, which keeps entries whose extension names a
 * libsndfile major format (or one of a few common ones) and which stat as regular files. Each
 * file's output is its processed name inside the output folder. planBatch and planSingle then
 * refuse the whole plan when two jobs share an output path or when an output is, by device and
 * inode, one of the inputs; stat follows links, so a link counts as the file it points at.
 */
#include "tools/host/batch/batch_plan.h"

#include <dirent.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "tools/host/outputs/file_identity.h"
#include "tools/host/run/host_error.h"

namespace {
// Names libsndfile's own list leaves out but files commonly carry.
const char* const kCommonExtensions[] = {"aif", "aifc", "snd", "ogg", "opus", "mp2", "mp3"};

// The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative values;
// extensions are compared in this form so "WAV" and "wav" match.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Where a file name's extension starts (its dot), npos when it has none (".hidden" has none).
size_t extensionDot(const std::string& name) {
    // The last dot wins, so "mix.v2.flac" gives the dot before "flac"; a name with no dot gives
    // npos here already.
    const size_t dot = name.find_last_of('.');
    return dot == 0 ? std::string::npos : dot;
}

std::string extensionOf(const std::string& name) {
    const size_t dot = extensionDot(name);
    // "take." has its dot last, so its extension is empty and matches no audio extension.
    return dot == std::string::npos ? "" : name.substr(dot + 1);
}

std::string inFolder(const std::string& folder, const std::string& name) {
    // Keeps one separator either way: "out/" and "out" with "a.wav" both give "out/a.wav".
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The extensions of every major format libsndfile knows, but header-less raw samples, which
// it cannot read without being told their format.
std::set<std::string> audioExtensions() {
    std::set<std::string> extensions(std::begin(kCommonExtensions), std::end(kCommonExtensions));
    int count = 0;
    // A null handle asks the library itself rather than an open file how many major formats it
    // knows.
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
        info.format = i;
        // Each index is filled in place with that format's code, name and extension; the raw
        // format is left out by its type bits.
        sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info);
        if (info.extension && (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_RAW)
            extensions.insert(lowerCase(info.extension));
    }
    return extensions;
}

using FileId = std::pair<dev_t, ino_t>;

bool identify(const std::string& path, FileId& id) {
    struct stat info;
    // False when the path does not exist yet, as with an output not yet written; a link and its
    // target give the same device and inode.
    if (stat(path.c_str(), &info) != 0) return false;
    id = {info.st_dev, info.st_ino};
    return true;
}

bool isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Why an entry named like an audio file is not processed.
std::string whyNotAFile(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) ? "a folder (folders inside are not processed)"
                                     : "not a regular file";
    // Saved at once because lstat below may change errno.
    const int error = errno;
    // stat found nothing but lstat found the entry itself, so it is a symbolic link whose target
    // is missing.
    if (error == ENOENT && lstat(path.c_str(), &info) == 0) return "a link to nothing";
    if (error == ELOOP) return "a loop of links";
    return std::strerror(error);
}

void requireOutputFolder(const std::string& folder) {
    // Cleared so that errno still 0 after a successful stat shows the path exists but is not a
    // folder.
    errno = 0;
    struct stat info;
    if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
    if (errno == ENOENT) throw HostError("output folder '" + folder + "' does not exist");
    // "file/" fails with ENOTDIR.
    if (errno == 0 || errno == ENOTDIR) throw HostError("output '" + folder + "' is not a folder");
    throw HostError("cannot use output folder '" + folder + "': " + std::strerror(errno));
}

// Writing over an input would replace audio that this run, or another job of it, still reads.
void refuseOutputsOverInputs(const std::vector<AudioJob>& jobs) {
    std::map<FileId, std::string> inputs;
    FileId id;
    for (const AudioJob& job : jobs)
        if (identify(job.input, id)) inputs.emplace(id, job.input);
    for (const AudioJob& job : jobs) {
        // An output that does not exist yet cannot be any input.
        if (!identify(job.output, id)) continue;
        const auto input = inputs.find(id);
        if (input != inputs.end())
            throw HostError("'" + job.output + "' would be written over the input '" +
                            input->second + "'");
    }
}

void refuseSharedOutputs(const std::vector<AudioJob>& jobs) {
    std::map<std::string, const AudioJob*> byOutput;
    for (const AudioJob& job : jobs) {
        // Keyed by the exact output string; when the insert fails, `earlier` points at the job
        // that claimed that output first.
        const auto [earlier, added] = byOutput.emplace(job.output, &job);
        if (!added)
            throw HostError("'" + earlier->second->input + "' and '" + job.input +
                            "' would both be written to '" + job.output + "'");
    }
}
} // namespace

bool isBatch(const std::vector<std::string>& inputs) {
    // One input that is a folder also makes a batch.
    return inputs.size() > 1 || (inputs.size() == 1 && isFolder(inputs.front()));
}

bool namesFolder(const std::string& output) {
    // A trailing '/' counts even when no such folder exists, so requireOutputFolder then reports
    // it missing.
    return !output.empty() && (output.back() == '/' || isFolder(output));
}

std::string processedName(const std::string& input) {
    const std::string name = nameOf(input);
    const std::string extension = lowerCase(extensionOf(name));
    if (extension == "wav" || extension == "flac") return name;
    // With no extension, extensionDot gives npos and substr keeps the whole name: "take" becomes
    // "take.wav".
    return name.substr(0, extensionDot(name)) + ".wav";
}

bool isAudioFileName(const std::string& name) {
    // Built once on the first call; C++ initialises a function's static in a thread-safe way.
    static const std::set<std::string> extensions = audioExtensions();
    return extensions.count(lowerCase(extensionOf(name))) > 0;
}

std::vector<std::string> audioFilesIn(const std::string& folder,
                                      std::vector<std::string>* skipped) {
    DIR* listing = opendir(folder.c_str());
    if (!listing) throw HostError("cannot list '" + folder + "': " + std::strerror(errno));
    std::vector<std::string> files;
    // readdir says it failed only through errno, which must be clear before each call.
    for (const dirent* entry; (errno = 0, entry = readdir(listing));) {
        const std::string name = entry->d_name;
        // A leading dot skips ".", ".." and hidden files alike.
        if (name[0] == '.' || !isAudioFileName(name)) continue;
        const std::string path = inFolder(folder, name);
        // stat follows links, so a link to a regular file is kept under the link's own path.
        if (isRegularFile(path)) {
            files.push_back(path);
        } else if (skipped) {
            skipped->push_back("'" + path + "': " + whyNotAFile(path));
        }
    }
    // Read before closedir can change errno: non-zero means readdir stopped on an error, not at
    // the end.
    const int error = errno;
    closedir(listing);
    if (error != 0) throw HostError("cannot list '" + folder + "': " + std::strerror(error));
    // std::string comparison sorts by bytes, so "B.wav" comes before "a.wav".
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<AudioJob> planBatch(const std::vector<std::string>& inputs,
                                const std::string& outputFolder,
                                std::vector<std::string>* skipped) {
    // Checked before any input is listed, so a wrong output ends the run with nothing read.
    if (!namesFolder(outputFolder))
        throw HostError("output '" + outputFolder + "' is not a folder: several inputs, or a " +
                        "folder of them, are written into a folder (end --output in '/')");
    requireOutputFolder(outputFolder);
    std::vector<AudioJob> jobs;
    for (const std::string& input : inputs) {
        // A file that does not exist stays in: it fails on its own, and the others go on.
        std::vector<std::string> files{input};
        if (isFolder(input)) {
            files = audioFilesIn(input, skipped);
            // A nonexistent input is not a folder, so it stays as a single-file job; an empty
            // folder is refused outright.
            if (files.empty()) throw HostError("folder '" + input + "' holds no audio file");
        }
        for (const std::string& file : files)
            jobs.push_back({file, inFolder(outputFolder, processedName(file))});
    }
    // Run after every folder is expanded, so clashes between folders and plain inputs are caught
    // too.
    refuseSharedOutputs(jobs);
    refuseOutputsOverInputs(jobs);
    return jobs;
}

AudioJob planSingle(const std::string& input, const std::string& output) {
    // A plain file output is returned unchecked here.
    if (!namesFolder(output)) return {input, output};
    requireOutputFolder(output);
    // Held in a one-element vector so refuseOutputsOverInputs can check it as it checks a batch.
    const std::vector<AudioJob> job{{input, inFolder(output, processedName(input))}};
    refuseOutputsOverInputs(job);
    return job.front();
}
