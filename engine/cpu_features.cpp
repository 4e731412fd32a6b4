#include "engine/cpu_features.h"

bool cpuRuns(InstructionSet isa) {
    // May run before the library's other initialisers, so the detection is set up explicitly.
    __builtin_cpu_init();
    switch (isa) {
    case InstructionSet::Sse2:
        return true; // part of x86-64 itself
    case InstructionSet::Avx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case InstructionSet::Avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
               __builtin_cpu_supports("fma");
    }
    return false;
}
