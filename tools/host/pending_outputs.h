// Outputs that appear whole or not at all. Each is written to a temporary file beside its
// target; only when the whole run has succeeded are they moved into place. Anything not
// committed is removed, so a failure leaves no partial or damaged file behind.
#pragma once

#include <string>
#include <vector>

class PendingOutputs {
  public:
    explicit PendingOutputs(bool overwrite) : overwrite(overwrite) {}
    ~PendingOutputs();
    PendingOutputs(const PendingOutputs&) = delete;
    PendingOutputs& operator=(const PendingOutputs&) = delete;

    // Refuses a target that exists (unless overwriting) or that another output of this run
    // already claims; throws HostError. Call for every target before the work starts.
    void claim(const std::string& target);

    // Creates the temporary file for a claimed target and returns its path.
    std::string begin(const std::string& target);

    // Moves every temporary file onto its target.
    void commit();

  private:
    struct Output {
        std::string target;
        std::string temporary;
    };
    void moveIntoPlace(const Output& output) const;

    bool overwrite;
    std::vector<Output> outputs;
};

// Reads a whole file; throws HostError naming what it was for when it cannot.
std::vector<unsigned char> readWholeFile(const std::string& path, const std::string& what);
// Writes bytes to a path (a temporary file of PendingOutputs).
void writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes);
