// Runs the built tarvic-host as a user would, capturing its exit status and both streams.
// Neither stream is a terminal, as in a script.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/tools/scratch_folder.h"

struct ToolRun {
    int status = -1; // the exit status, or 128 + the signal that ended the tool
    std::string out;
    std::string err;
};

// How a run is started, beyond its arguments.
struct ToolLaunch {
    std::vector<std::string> wrapper; // a command the tool runs under, e.g. {"prlimit", ...}
    std::string standardOutput;       // where stdout goes instead of a file read back
};

ToolRun runTool(const std::vector<std::string>& arguments);
// The same, with --plugin naming the built plug-in first.
ToolRun runHost(const std::vector<std::string>& arguments);

// A run that goes on while the test looks at it, or signals it.
class StartedTool {
  public:
    explicit StartedTool(const std::vector<std::string>& arguments, const ToolLaunch& launch = {});
    // A run not finished is killed.
    ~StartedTool();
    StartedTool(const StartedTool&) = delete;
    StartedTool& operator=(const StartedTool&) = delete;

    pid_t pid() const { return child; }
    bool running() const;
    // Waits for the end.
    ToolRun finish();

  private:
    ScratchFolder streams;
    pid_t child = -1;
    bool standardOutputRead = true;
};
// Starts the tool with --plugin naming the built plug-in first.
std::unique_ptr<StartedTool> startHost(const std::vector<std::string>& arguments,
                                       const ToolLaunch& launch = {});
