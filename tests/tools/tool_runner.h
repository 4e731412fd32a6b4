// Runs the built tarvic-host as a user would, capturing its exit status and both streams.
// Neither stream is a terminal, as in a script.
#pragma once

#include <string>
#include <vector>

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

ToolRun runTool(const std::vector<std::string>& arguments);
// The same, with --plugin naming the built plug-in first.
ToolRun runHost(const std::vector<std::string>& arguments);
