// OLE, which drag and drop needs, set up per thread in pairs. A thread that the host already
// entered into the multithreaded apartment refuses the set-up; such a call must not be paired
// with a tear-down, which would undo the host's own set-up. So each thread remembers, call by
// call, whether its set-up took.
#include <ole2.h>

#include <vector>

#include "platform/win32/win32.h"

namespace platform {
namespace {

thread_local std::vector<bool> setUps;

} // namespace

void beginThreadServices() {
    setUps.push_back(SUCCEEDED(OleInitialize(nullptr)));
}

void endThreadServices() {
    if (setUps.empty()) return;
    const bool tookPlace = setUps.back();
    setUps.pop_back();
    if (tookPlace) OleUninitialize();
}

} // namespace platform
