#include "tools/host/host_run.h"

#include <iostream>

#include "tools/host/effect_instance.h"
#include "tools/host/effect_listing.h"
#include "tools/host/host_error.h"
#include "tools/host/plugin_library.h"

namespace {
void selectStartingProgram(EffectInstance& effect, const HostOptions& options) {
    const int32_t program = options.program.value_or(0);
    if (program < 0 || program >= effect.programCount())
        throw HostError("program " + std::to_string(program) + " does not exist (0 to " +
                        std::to_string(effect.programCount() - 1) + ")");
    // Selecting designs every band at the rate just set, also for the effect's own start-up
    // program, whose filters are not designed until it is selected.
    effect.selectProgram(program);
}
} // namespace

void runHost(const HostOptions& options) {
    PluginLibrary library(options.pluginPath);
    EffectInstance effect(library);
    effect.prepare(options.sampleRate, options.blockSize);
    selectStartingProgram(effect, options);
    if (options.list) printEffectListing(effect, std::cout);
}
