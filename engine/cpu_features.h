// What the processor (and the operating system's register saving) lets this process run.
#pragma once

#include "engine/cascade_kernels.h"

bool cpuRuns(InstructionSet isa);
