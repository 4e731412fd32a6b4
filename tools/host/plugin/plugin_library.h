// A plug-in library opened the way a host opens it: dlopen, then the exported entry point.
#pragma once

#include <string>

#include "host/effect_record.h"

class PluginLibrary {
  public:
    // Opens the library and finds its entry point; throws HostError when either fails.
    explicit PluginLibrary(const std::string& path);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // Asks the entry point for a new effect; throws HostError when it returns none.
    EffectRecord* createEffect(HostCallback callback) const;

    const std::string& path() const { return libraryPath; }

  private:
    using EntryPoint = EffectRecord* (*)(HostCallback);

    std::string libraryPath;
    void* handle = nullptr;
    EntryPoint entry = nullptr;
};
