#include "tools/host/plugin/plugin_library.h"

#include <dlfcn.h>

#include <algorithm>

#include "tools/host/run/host_error.h"

namespace {
// dlerror() can span lines; the tool's errors are one line each.
std::string lastLoaderError() {
    const char* text = dlerror();
    std::string message = text ? text : "unknown error";
    std::replace(message.begin(), message.end(), '\n', ' ');
    return message;
}
} // namespace

PluginLibrary::PluginLibrary(const std::string& path) : libraryPath(path) {
    // A path without a slash would make dlopen search the library path instead of the file.
    const std::string openPath = path.find('/') == std::string::npos ? "./" + path : path;
    // Functions are bound when first called, as most hosts load plug-ins: binding all of them
    // now would look up every function of every library the plug-in's editor draws with, which
    // a run that only processes never calls.
    handle = dlopen(openPath.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) throw HostError("cannot load plug-in: " + lastLoaderError());
    void* symbol = dlsym(handle, "VSTPluginMain");
    if (!symbol) symbol = dlsym(handle, "main");
    if (!symbol) {
        dlclose(handle);
        throw HostError("'" + path + "' has no VSTPluginMain entry point");
    }
    entry = reinterpret_cast<EntryPoint>(symbol);
}

PluginLibrary::~PluginLibrary() {
    dlclose(handle);
}

EffectRecord* PluginLibrary::createEffect(HostCallback callback) const {
    EffectRecord* record = entry(callback);
    if (!record) throw HostError("'" + libraryPath + "' returned no effect");
    if (record->magic != kEffectMagic) throw HostError("'" + libraryPath + "' returned no effect");
    return record;
}
