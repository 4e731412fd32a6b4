// A plug-in library whose entry point creates no effect, as a broken or refusing plug-in does.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) void* VSTPluginMain(void*) {
    return nullptr;
}
