// What the Windows back end's files share: the system headers, the library's module handle, the
// process-wide image functions of msimg32.dll, and the conversions between the contract's
// opaque types and the system's handles. A device is a device context, a pen, brush or font the
// GDI object itself, an image a 32-bit DIB section, a cursor the cursor handle.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/platform.h"

namespace platform::win32_detail {

// --- The module the library was loaded as (the load hook stores it).
void setModuleInstance(HINSTANCE instance);
// Where no load hook ran (a program that links the back end itself), the module holding this
// code.
HINSTANCE moduleInstance();

// --- AlphaBlend and TransparentBlt of "msimg32.dll", looked up at run time; null where the
// system lacks them.
using AlphaBlendFunction = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int,
                                         BLENDFUNCTION);
using TransparentBltFunction = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int,
                                             UINT);
struct ImageFunctions {
    AlphaBlendFunction alphaBlend;
    TransparentBltFunction transparentBlt;
};
const ImageFunctions& imageFunctions();

// --- Handles
inline HDC dc(Device* device) {
    return reinterpret_cast<HDC>(device);
}
inline Device* device(HDC dc) {
    return reinterpret_cast<Device*>(dc);
}
inline HBITMAP bitmap(Image* image) {
    return reinterpret_cast<HBITMAP>(image);
}
inline HBITMAP bitmap(const Image* image) {
    return reinterpret_cast<HBITMAP>(const_cast<Image*>(image));
}
inline RECT rect(const Rect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

} // namespace platform::win32_detail
