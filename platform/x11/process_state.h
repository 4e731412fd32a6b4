// Everything the x11 back end keeps for the whole process, in one place. A host loads many
// editors into one process: they share one X connection and, on it, the table of our windows
// and edit boxes, the events read but not yet handed out, Xlib's one error handler, the cursors,
// the atoms of the drag protocol and the selections our edit boxes own. Everything else belongs
// to a window or an edit box.
#pragma once

#include "platform/x11/xlib.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/system.h"

namespace platform::x11_detail {

// What waits in the queue: an event for a window's handler, an X event for an edit box (handled
// when the box's window dispatches its events), a notification for a box's handler, or a drag
// message (or a drag source's destruction) answered at the window's dispatch.
enum class PendingKind { WindowEvent, EditBoxInput, EditBoxNotice, DragMessage };

struct Pending {
    PendingKind kind;
    Window* window; // whose dispatch hands it out: the window itself, or the edit box's window
    EditBox* box;   // for the two edit box kinds
    Event event;    // WindowEvent
    XEvent raw;     // the X event: EditBoxInput, DragMessage, and a wheel press to pass on
    EditBoxEvent notice;
};

// The connection all our windows share, opened with the first user and closed with the last.
struct Connection {
    Display* display = nullptr;
    int32_t users = 0;   // acquireDisplay calls not yet given back
    uint32_t opened = 0; // times opened since the library was loaded
    uint64_t errors = 0; // X errors on it, counted and otherwise ignored
    // The pointer's first three logical buttons, asked once per connection and asked again
    // when the server says the pointer mapping changed.
    bool buttonMapKnown = false;
    unsigned char buttonMap[3] = {1, 2, 3};
    // The XSETTINGS atoms once the server knows them; an atom lives as long as the server.
    Atom settingsSelection = None;
    Atom settingsProperty = None;
};

// Xlib has one error handler for the whole process, shared with the host.
struct ErrorHandling {
    XErrorHandler previous = nullptr; // the handler ours passes other connections' errors to
    bool passingOn = false;           // set while the previous handler runs
};

constexpr size_t kCursorShapeCount = 9;

// The atoms of the drag protocol, the selections and their data types, interned once for each
// connection.
enum DragAtom : size_t {
    kXdndAware,
    kXdndEnter,
    kXdndPosition,
    kXdndStatus,
    kXdndLeave,
    kXdndDrop,
    kXdndFinished,
    kXdndSelection,
    kXdndTypeList,
    kXdndActionMove,
    kUriList,
    kTextPlain,
    kTextPlainUtf8,
    kUtf8String,
    kString,
    kText,
    kIncr,
    kDropData, // the property of our window that the source's data is written to
    kClipboard,
    kTargets,
    kPasteData, // the property of an edit box that a pasted selection is written to
    kDragAtomCount
};

struct DragAtoms {
    std::array<Atom, kDragAtomCount> atoms{};
    uint32_t connection = 0; // the `opened` count of the connection they were interned on
};

// A selection (PRIMARY or CLIPBOARD) that one of our edit boxes owns, and the text it offers.
struct OfferedSelection {
    ::Window owner = None; // the edit box's window; None while we own nothing
    std::string text;      // Windows-1252
};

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
    DragAtoms dragAtoms;
    OfferedSelection primary;
    OfferedSelection clipboard;
};

extern ProcessState process;

} // namespace platform::x11_detail
