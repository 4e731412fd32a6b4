// The library's load hook: Windows calls it whenever the library is attached to or detached
// from a process or thread, each time with the same module handle.
#include "platform/win32/win32.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
    platform::win32_detail::setModuleInstance(instance);
    return TRUE;
}
