// An output while it is written: the descriptor of its file, which has no name until the run
// succeeds (see pending_outputs.h), and the name the user gave it, which every message uses.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

struct OutputFile {
    int descriptor = -1;
    std::string target;
};

// "cannot write '<target>': <cause>" as a HostError, the cause from errno when none is given.
[[noreturn]] void failWriting(const OutputFile& output, const std::string& cause = "");

// Writes every byte; throws HostError naming the target and the cause.
void writeWholeFile(const OutputFile& output, const std::vector<unsigned char>& bytes);
// Writes the surface as a PNG picture, with the same messages.
void writePng(const OutputFile& output, cairo_surface_t* surface);
