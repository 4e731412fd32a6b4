// The frame windows' class: one per loaded library (its name carries the module handle, so two
// copies of the library in one process do not share a window procedure), registered while any
// frame window exists. Process-wide: only the user-interface thread creates frame windows.
#include <cstdio>

#include "platform/win32/window_state.h"

namespace platform::win32_detail {
namespace {

int32_t useCount = 0;
char className[64] = "";

} // namespace

const char* frameClassName() {
    if (!className[0]) std::snprintf(className, sizeof className, "Plugin%p", moduleInstance());
    return className;
}

// Registration is tried again with the next window when it failed; a class left registered by
// an earlier copy of this module at the same address is used as it is.
bool retainFrameClass() {
    if (useCount++ > 0) return true;
    WNDCLASSA description{};
    description.style = CS_GLOBALCLASS;
    description.lpfnWndProc = frameWindowProcedure;
    description.hInstance = moduleInstance();
    description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    description.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    description.lpszClassName = frameClassName();
    if (RegisterClassA(&description) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) return true;
    --useCount;
    return false;
}

void releaseFrameClass() {
    if (useCount <= 0 || --useCount > 0) return;
    UnregisterClassA(frameClassName(), moduleInstance());
}

int32_t frameClassUseCount() {
    return useCount;
}

} // namespace platform::win32_detail
