// Carries out one run of the tool: load, configure, look, process, write.
#pragma once

#include "tools/host/run/host_options.h"

// Throws HostError on any failure, after removing every output it had begun. Several inputs,
// or a folder, run as a batch (batch_run.h).
void runHost(const HostOptions& options);
