// The library's module handle. The load hook stores it before any other code of the library
// runs; a program that links this back end directly has no load hook, and its module is the one
// that holds this code.
#include "platform/win32/win32.h"

namespace platform::win32_detail {
namespace {

HINSTANCE instance = nullptr;

} // namespace

void setModuleInstance(HINSTANCE given) {
    instance = given;
}

HINSTANCE moduleInstance() {
    if (instance) return instance;
    HMODULE holder = nullptr;
    const DWORD flags =
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (GetModuleHandleExA(flags, reinterpret_cast<LPCSTR>(&moduleInstance), &holder))
        instance = holder;
    return instance;
}

} // namespace platform::win32_detail
