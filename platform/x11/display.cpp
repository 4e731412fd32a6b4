// The shared X connection and the error handler that keeps X errors on it from ending the
// host's process.
#include "platform/x11/display.h"

#include <cerrno>

#include "platform/lazy/lazy_loading.h"
#include "platform/x11/cursors.h"
#include "platform/x11/process_state.h"
#include "platform/x11/x11.h"

namespace platform::x11_detail {
namespace {

// A local server whose queue of waiting connections is full for a moment refuses at once
// (EAGAIN) rather than waiting: a few quick retries get through.
Display* openWithRetries() {
    constexpr int kAttempts = 10;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr)) return display;
        if (errno != EAGAIN) return nullptr;
        sleepMilliseconds(5);
    }
    return nullptr;
}

// Errors on our connection are counted and go no further: the host may destroy our windows
// under us at any time, and Xlib's default handler would end the process. Errors on the host's
// connections go on to the handler that was there before ours. A host handler installed after
// ours that passes errors on to its predecessor leads back here: that round ends at once
// instead of going round for ever.
int handleError(Display* display, XErrorEvent* error) {
    if (display && display == process.connection.display) {
        ++process.connection.errors;
        return 0;
    }
    ErrorHandling& handling = process.errorHandling;
    if (handling.passingOn || !handling.previous) return 0;
    handling.passingOn = true;
    const int result = handling.previous(display, error);
    handling.passingOn = false;
    return result;
}

void installErrorHandler() {
    const XErrorHandler current = XSetErrorHandler(handleError);
    if (current != handleError) process.errorHandling.previous = current;
}

// Puts the earlier handler back unless someone replaced ours meanwhile; then theirs stays and
// ours, still in their chain, keeps passing errors on.
void removeErrorHandler() {
    const XErrorHandler current = XSetErrorHandler(process.errorHandling.previous);
    if (current != handleError) XSetErrorHandler(current);
}

} // namespace

Display* acquireDisplay() {
    Connection& c = process.connection;
    if (!c.display) {
        // Where the X and drawing libraries are loaded on first use, a missing one fails the
        // window here, as no display would.
        if (loadLazyLibraries && !loadLazyLibraries(nullptr)) return nullptr;
        c.display = openWithRetries();
        if (!c.display) return nullptr;
        ++c.opened;
        installErrorHandler();
    }
    ++c.users;
    return c.display;
}

void releaseDisplay() {
    Connection& c = process.connection;
    if (c.users == 0 || --c.users > 0) return;
    releaseCursors(c.display);
    XSync(c.display, False);
    XCloseDisplay(c.display);
    c.display = nullptr;
    c.buttonMapKnown = false;
    c.settingsSelection = c.settingsProperty = None;
    removeErrorHandler();
}

Display* currentDisplay() {
    return process.connection.display;
}

uint64_t errorCount() {
    return process.connection.errors;
}

} // namespace platform::x11_detail

namespace platform::x11 {

bool connectionOpen() {
    return x11_detail::currentDisplay() != nullptr;
}
uint32_t connectionsOpened() {
    return x11_detail::process.connection.opened;
}
uint64_t errorsIgnored() {
    return x11_detail::errorCount();
}

} // namespace platform::x11
