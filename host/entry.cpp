#include "host/entry.h"

#include <new>

#include "engine/tarvic.h"
#include "host/opcodes.h"

EffectRecord* VSTPluginMain(HostCallback host) {
    if (!host || host(nullptr, hostcode::kVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    // No exception may cross into the host: a failed allocation answers null.
    Tarvic* effect = new (std::nothrow) Tarvic(host);
    if (!effect) return nullptr;
    return effect->getEffectRecord();
}
