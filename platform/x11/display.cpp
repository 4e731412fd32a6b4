// The shared X connection and the error handler that keeps X errors on it from ending the
// host's process.
#include "platform/x11/display.h"

#include <cerrno>

#include "platform/x11/cursors.h"
#include "platform/x11/x11.h"

namespace platform::x11_detail {
namespace {

struct Connection {
    Display* display = nullptr;
    int32_t users = 0;
    uint32_t opened = 0;
    uint64_t errors = 0;
    XErrorHandler previousHandler = nullptr;
};

Connection& connection() {
    static Connection shared;
    return shared;
}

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

// Xlib has one error handler per process, shared with the host: errors on other connections go
// on to whatever handler was there before ours.
int handleError(Display* display, XErrorEvent* error) {
    Connection& c = connection();
    if (display == c.display) {
        ++c.errors;
        return 0;
    }
    return c.previousHandler ? c.previousHandler(display, error) : 0;
}

void installErrorHandler() {
    connection().previousHandler = XSetErrorHandler(handleError);
}

// Puts the earlier handler back unless someone replaced ours meanwhile; then theirs stays and
// ours, still in their chain, keeps forwarding.
void removeErrorHandler() {
    const XErrorHandler current = XSetErrorHandler(connection().previousHandler);
    if (current != handleError) XSetErrorHandler(current);
}

} // namespace

Display* acquireDisplay() {
    Connection& c = connection();
    if (!c.display) {
        c.display = openWithRetries();
        if (!c.display) return nullptr;
        ++c.opened;
        installErrorHandler();
    }
    ++c.users;
    return c.display;
}

void releaseDisplay() {
    Connection& c = connection();
    if (c.users == 0 || --c.users > 0) return;
    releaseCursors(c.display);
    XSync(c.display, False);
    XCloseDisplay(c.display);
    c.display = nullptr;
    removeErrorHandler();
}

Display* currentDisplay() {
    return connection().display;
}

uint64_t errorCount() {
    return connection().errors;
}

} // namespace platform::x11_detail

namespace platform::x11 {

bool connectionOpen() {
    return x11_detail::currentDisplay() != nullptr;
}
uint32_t connectionsOpened() {
    return x11_detail::connection().opened;
}

} // namespace platform::x11
