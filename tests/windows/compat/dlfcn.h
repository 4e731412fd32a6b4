// The POSIX loader's calls over LoadLibraryA and GetProcAddress, so that the host-level tests
// written for tarvic.so load tarvic.dll as they are.
#pragma once

#include <windows.h>

#include <cstdio>

#define RTLD_NOW 2
#define RTLD_LOCAL 0

inline void* dlopen(const char* path, int) {
    return reinterpret_cast<void*>(LoadLibraryA(path));
}

inline void* dlsym(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

inline int dlclose(void* library) {
    return FreeLibrary(static_cast<HMODULE>(library)) ? 0 : 1;
}

inline const char* dlerror() {
    static char text[64];
    std::snprintf(text, sizeof text, "LoadLibraryA failed with error %lu", GetLastError());
    return text;
}
