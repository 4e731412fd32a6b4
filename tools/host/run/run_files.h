// The files one run reads and writes, checked against each other before any work.
#pragma once

#include <vector>

#include "tools/host/batch/batch_plan.h"
#include "tools/host/run/host_options.h"

// Throws HostError, naming both roles, when an output of the run (audio, plot, spectrum, editor
// picture, preset, chunk) is a file it reads (the plug-in, a preset or chunk to load, an input)
// or another of its outputs, however each is spelled.
void refuseClashingFiles(const HostOptions& options, const std::vector<AudioJob>& jobs);
