// Everything the command line asks of one run of the tool.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct HostOptions {
    std::string pluginPath;
    bool list = false;
    std::optional<int32_t> program;
    float sampleRate = 44100.0f; // used when no input file gives one
    int32_t blockSize = 512;
};
