// Everything the x11 back end keeps for the whole process, in one place. A host loads many
// editors into one process: they share one X connection and, on it, the table of our windows
// and edit boxes, the events read but not yet handed out, Xlib's one error handler and the
// cursors. Everything else belongs to a window or an edit box.
#pragma once

#include "platform/x11/xlib.h"

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/system.h"

namespace platform::x11_detail {

// What waits in the queue: an event for a window's handler, an X event for an edit box (handled
// when the box's window dispatches its events), or a notification for a box's handler.
enum class PendingKind { WindowEvent, EditBoxInput, EditBoxNotice };

struct Pending {
    PendingKind kind;
    Window* window; // whose dispatch hands it out: the window itself, or the edit box's window
    EditBox* box;   // for the two edit box kinds
    Event event;    // WindowEvent
    XEvent raw;     // the X event: EditBoxInput, and a wheel press to pass on to the parent
    EditBoxEvent notice;
};

// The connection all our windows share, opened with the first user and closed with the last.
struct Connection {
    Display* display = nullptr;
    int32_t users = 0;   // acquireDisplay calls not yet given back
    uint32_t opened = 0; // times opened since the library was loaded
    uint64_t errors = 0; // X errors on it, counted and otherwise ignored
};

// Xlib has one error handler for the whole process, shared with the host.
struct ErrorHandling {
    XErrorHandler previous = nullptr; // the handler ours passes other connections' errors to
    bool passingOn = false;           // set while the previous handler runs
};

constexpr size_t kCursorShapeCount = 9;

struct ProcessState {
    Connection connection;
    ErrorHandling errorHandling;
    std::vector<Window*> windows;    // open windows, oldest first
    std::vector<EditBox*> editBoxes; // open edit boxes, oldest first
    std::deque<Pending> pending;     // read from the connection, in arrival order
    // X cursors made on the connection as each shape is first shown (0 until then), and the
    // one chosen, which every window of ours shows.
    ::Cursor cursorHandles[kCursorShapeCount] = {};
    Cursor* chosenCursor = nullptr;
};

extern ProcessState process;

} // namespace platform::x11_detail
