// The built plug-in as a host holds it: loaded with dlopen, created through its entry point,
// driven through the record's dispatcher and replacing process function only.
#pragma once

#include <cstdint>

#include "engine/tarvic_program.h"

class PluginInstance {
  public:
    // Loads the library at `path` and creates one effect at 48 kHz with every band designed
    // from seeded random settings. Exits the process with a message when that fails.
    PluginInstance(const char* path, int32_t maxBlock, unsigned seed);
    ~PluginInstance();
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    // The record's replacing process function, as a host calls it.
    void process(float** inputs, float** outputs, int32_t frames);

    // The record's set-parameter function, as a host's automation calls it.
    void setParameter(int32_t index, float value);

    // A copy of the current program's bands as the plug-in stores them (its program chunk).
    struct Bands {
        EqBand band[kBandCount];
    };
    Bands currentBands();

  private:
    intptr_t dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float option);

    void* library = nullptr;
    void* record = nullptr;
};
