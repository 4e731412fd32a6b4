// AlphaBlend and TransparentBlt live in "msimg32.dll", which is loaded at run time. The library
// is loaded once for the life of the process and never freed, so the two entry points stay
// valid for as long as anything may call them, whichever editor windows come and go.
#include "platform/win32/win32.h"

namespace platform::win32_detail {
namespace {

// The cast through the generic function type keeps the compiler from comparing signatures.
template <typename Function> Function entryPoint(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

ImageFunctions lookUp() {
    ImageFunctions found{nullptr, nullptr};
    HMODULE library = LoadLibraryA("msimg32.dll");
    if (!library) return found;
    found.alphaBlend = entryPoint<AlphaBlendFunction>(library, "AlphaBlend");
    found.transparentBlt = entryPoint<TransparentBltFunction>(library, "TransparentBlt");
    return found;
}

} // namespace

const ImageFunctions& imageFunctions() {
    static const ImageFunctions functions = lookUp();
    return functions;
}

} // namespace platform::win32_detail
