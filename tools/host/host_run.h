// Carries out one run of the tool: load, configure, look, process, write.
#pragma once

#include "tools/host/host_options.h"

// Throws HostError on any failure, after removing every output it had begun.
void runHost(const HostOptions& options);
