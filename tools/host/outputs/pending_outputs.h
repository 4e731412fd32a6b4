// Outputs that appear whole or not at all. Each is written to a file without a name (Linux's
// O_TMPFILE) in its target's folder; only when the whole run has succeeded is it linked into
// place. A run that fails, is interrupted or is killed, even by SIGKILL, leaves nothing: the
// system frees an unnamed file, and the space reserved for it, when the process ends. Where a
// file system has no unnamed files, a temporary file with a short name beside the target takes
// its place, removed on failure and on SIGINT, SIGTERM or SIGHUP (see interruptions.h).
#pragma once

#include <string>
#include <vector>

#include "tools/host/outputs/output_file.h"

class PendingOutputs {
  public:
    explicit PendingOutputs(bool overwrite) : overwrite(overwrite) {}
    ~PendingOutputs();
    PendingOutputs(const PendingOutputs&) = delete;
    PendingOutputs& operator=(const PendingOutputs&) = delete;

    // Refuses a target that exists (unless overwriting) or that another output of this run
    // already claims; throws HostError. Call for every target before the work starts.
    void claim(const std::string& target);

    // Creates the file for a target (claiming it if need be); the file belongs to this object.
    OutputFile begin(const std::string& target);

    // Puts every file in place under its target's name. From here on SIGINT, SIGTERM and
    // SIGHUP wait, so that the run does not end with some outputs placed and others not.
    void commit();

  private:
    struct Output {
        std::string target;
        int descriptor = -1;
        std::string temporary; // only where the file system has no unnamed files
        int signalSlot = -1;   // the temporary's registration for the interruption handler
    };
    void create(Output& output);
    void createNamedTemporary(Output& output, const std::string& folder);
    void moveIntoPlace(Output& output) const;
    void placeUnnamed(const Output& output) const;
    void placeNamed(const Output& output) const;
    static void release(Output& output);

    bool overwrite;
    std::vector<Output> outputs;
};

// Reads a whole regular file of at most `largest` bytes; throws HostError naming what it was for
// when it cannot, or when the file is larger, before reading it.
std::vector<unsigned char> readWholeFile(const std::string& path, const std::string& what,
                                         size_t largest);
