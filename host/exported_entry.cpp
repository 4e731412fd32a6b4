// Older hosts look the entry point up under the name "main"; it is the same function. The
// assembler name keeps the compiler from treating it as a program's main.
#include "host/entry.h"

TARVIC_EXPORT EffectRecord* legacyMainEntry(HostCallback host) __asm__("main");

EffectRecord* legacyMainEntry(HostCallback host) {
    return VSTPluginMain(host);
}
