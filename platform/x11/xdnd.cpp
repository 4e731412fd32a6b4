// The receiving side of the freedesktop drag and drop protocol (XDND), version 5. A drop
// target's window carries XdndAware; a source announces a drag with XdndEnter, follows the
// pointer with XdndPosition, each answered with XdndStatus, and ends with XdndLeave, or with
// XdndDrop, answered with XdndFinished. The messages wait in the window's queue like any event
// and are answered at the window's own dispatch, where its handler says whether the drag would
// move. Sources are other programs: a message that belongs to no drag in progress, or comes in
// a version we do not speak, starts nothing and reaches no handler, and a source destroyed
// mid-drag ends its drag.
#include "platform/x11/xdnd.h"

#include <X11/Xatom.h>

#include "platform/x11/display.h"
#include "platform/x11/drag_items.h"
#include "platform/x11/edit_box.h"
#include "platform/x11/window_state.h"

namespace platform::x11_detail {
namespace {

constexpr long kVersion = 5;
// Older sources put XdndAware elsewhere and lack the fields relied on here; no toolkit in use
// still speaks them.
constexpr long kOldestVersion = 3;

// XdndStatus flags: the drop would be accepted; send a position for every pointer move.
constexpr long kAccepts = 1;
constexpr long kWantsEveryPosition = 2;

// In the order of DragAtom.
const char* const kAtomNames[kDragAtomCount] = {
    "XdndAware",
    "XdndEnter",
    "XdndPosition",
    "XdndStatus",
    "XdndLeave",
    "XdndDrop",
    "XdndFinished",
    "XdndSelection",
    "XdndTypeList",
    "XdndActionMove",
    "text/uri-list",
    "text/plain",
    "text/plain;charset=utf-8",
    "UTF8_STRING",
    "STRING",
    "TEXT",
    "INCR",
    "TARVIC_DROP_DATA",
    "CLIPBOARD",
    "TARGETS",
    "TARVIC_PASTE_DATA",
};

::Window sourceOf(const XClientMessageEvent& message) {
    return static_cast<::Window>(message.data.l[0]);
}

// The protocol version in an enter message's top byte.
long versionOf(const XClientMessageEvent& enter) {
    return static_cast<long>(static_cast<unsigned long>(enter.data.l[1]) >> 24 & 0xFF);
}

// A position packs the pointer's root coordinates into one word, as two signed 16-bit halves.
Point positionOf(const XClientMessageEvent& message) {
    const auto packed = static_cast<uint32_t>(message.data.l[2]);
    return Point{static_cast<int16_t>(packed >> 16), static_cast<int16_t>(packed & 0xFFFF)};
}

// A source must be another program's window: one of ours would have its events changed below.
bool isForeign(::Window handle) {
    return handle && !windowWithHandle(handle) && !editBoxWithHandle(handle);
}

void send(Display* display, ::Window source, Atom type, const long (&data)[5]) {
    XEvent event{};
    XClientMessageEvent& message = event.xclient;
    message.type = ClientMessage;
    message.display = display;
    message.window = source;
    message.message_type = type;
    message.format = 32;
    for (int i = 0; i < 5; ++i)
        message.data.l[i] = data[i];
    // A source gone by now costs a counted error, nothing more.
    XSendEvent(display, source, False, NoEventMask, &event);
    XFlush(display);
}

// No rectangle of silence: the source reports every move, as the views follow the pointer.
void sendStatus(Display* display, ::Window target, ::Window source, bool accepts) {
    const long accepted = accepts ? kAccepts : 0;
    const long action = accepts ? static_cast<long>(dragAtom(display, kXdndActionMove)) : None;
    send(display, source, dragAtom(display, kXdndStatus),
         {static_cast<long>(target), accepted | kWantsEveryPosition, 0, 0, action});
}

// Nothing of ours takes what is dropped, so every drop ends as not accepted with no action
// (zero in the fields version 5 added; older sources read only the target). A source told
// that a move succeeded would delete what was dragged.
void sendNotTaken(Display* display, ::Window target, ::Window source) {
    send(display, source, dragAtom(display, kXdndFinished),
         {static_cast<long>(target), 0, 0, 0, 0});
}

// The source's destruction ends its drag: we hear of it by watching the source's window. A
// window destroyed before the watch began fails the check that follows it.
bool watchSource(Display* display, ::Window source) {
    XSelectInput(display, source, StructureNotifyMask);
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, source, &attributes) != 0;
}

void unwatchSource(Display* display, ::Window source) {
    if (!display || !isForeign(source) || isDragSource(source)) return;
    XSelectInput(display, source, NoEventMask);
    XFlush(display);
}

// Hands an event to the window's handler; false when the handler closed the window.
bool handOut(Window* window, EventType type, Point position, int32_t items, bool& answer) {
    Event event{type, Rect{0, 0, 0, 0}, position, 0, items, nullptr};
    answer = window->handler && window->handler(window->owner, event);
    return stillOpen(window);
}

// Ends the drag in progress: the handler hears that it left.
void endDrag(Window* window) {
    const DragOver ended = window->drag;
    window->drag = DragOver{};
    unwatchSource(currentDisplay(), ended.source);
    bool ignored = false;
    handOut(window, EventType::DragLeave, ended.position, 0, ignored);
}

// A new enter ends any drag still in progress first: its source may have lost its leave.
void enter(Display* display, Window* window, const XClientMessageEvent& message) {
    if (window->drag.source) endDrag(window);
    if (!stillOpen(window)) return;
    const ::Window source = sourceOf(message);
    const long version = versionOf(message);
    if (!window->dropTarget || version < kOldestVersion || version > kVersion ||
        !isForeign(source) || !watchSource(display, source)) {
        return;
    }
    const Point pointer = pointerScreenPosition();
    window->drag = DragOver{source, version, false, pointer};
    const int32_t items = countDragItems(display, window->handle, message);
    bool moves = false;
    if (!handOut(window, EventType::DragEnter, pointer, items, moves)) return;
    if (window->drag.source == source) window->drag.accepting = moves;
}

// A position outside a drag of ours is refused, so that a source waiting for an answer goes on.
void position(Display* display, Window* window, const XClientMessageEvent& message) {
    const ::Window source = sourceOf(message);
    const ::Window target = window->handle;
    if (!window->dropTarget || !source || window->drag.source != source) {
        if (isForeign(source)) sendStatus(display, target, source, false);
        return;
    }
    window->drag.position = positionOf(message);
    bool moves = false;
    if (!handOut(window, EventType::DragMove, window->drag.position, 0, moves)) return;
    if (window->drag.source != source) return;
    window->drag.accepting = moves;
    sendStatus(display, target, source, moves);
}

void leave(Window* window, const XClientMessageEvent& message) {
    const ::Window source = sourceOf(message);
    if (source && window->drag.source == source) endDrag(window);
}

// The handler hears a drop where the last status accepted one, and that the drag left where it
// was refused; the source hears in both cases that nothing was taken.
void drop(Display* display, Window* window, const XClientMessageEvent& message) {
    const ::Window source = sourceOf(message);
    const ::Window target = window->handle;
    if (!window->dropTarget || !source || window->drag.source != source) {
        if (isForeign(source)) sendNotTaken(display, target, source);
        return;
    }
    const DragOver dropped = window->drag;
    window->drag = DragOver{};
    unwatchSource(display, source);
    const EventType type = dropped.accepting ? EventType::Drop : EventType::DragLeave;
    bool ignored = false;
    handOut(window, type, dropped.position, 0, ignored);
    // The source waits for this even when the handler closed our window; when it closed the
    // last one, our connection went with it and the source learns from its target's end.
    if (Display* still = currentDisplay()) sendNotTaken(still, target, source);
}

} // namespace

const DragAtoms& dragAtoms(Display* display) {
    DragAtoms& cached = process.dragAtoms;
    const uint32_t connection = process.connection.opened;
    if (cached.connection != connection) {
        XInternAtoms(display, const_cast<char**>(kAtomNames), kDragAtomCount, False,
                     cached.atoms.data());
        cached.connection = connection;
    }
    return cached;
}

bool isDragMessage(Display* display, const XEvent& event) {
    if (event.type != ClientMessage || event.xclient.format != 32) return false;
    const Atom type = event.xclient.message_type;
    const DragAtoms& known = dragAtoms(display);
    return type == known.atoms[kXdndEnter] || type == known.atoms[kXdndPosition] ||
           type == known.atoms[kXdndLeave] || type == known.atoms[kXdndDrop];
}

bool isDragSource(::Window handle) {
    for (const Window* window : process.windows)
        if (window->drag.source == handle) return true;
    return false;
}

void deliverDragMessage(Window* window, const XEvent& event) {
    Display* display = currentDisplay();
    if (!display || window->gone) return;
    if (event.type == DestroyNotify) {
        if (window->drag.source == event.xdestroywindow.window) endDrag(window);
        return;
    }
    const XClientMessageEvent& message = event.xclient;
    const Atom type = message.message_type;
    if (type == dragAtom(display, kXdndEnter)) {
        enter(display, window, message);
    } else if (type == dragAtom(display, kXdndPosition)) {
        position(display, window, message);
    } else if (type == dragAtom(display, kXdndLeave)) {
        leave(window, message);
    } else if (type == dragAtom(display, kXdndDrop)) {
        drop(display, window, message);
    }
}

void updateDropTarget(Window* window) {
    if (!window->dropTarget) forgetDrag(window);
    Display* display = currentDisplay();
    if (!display || window->gone) return;
    if (window->dropTarget) {
        const long version = kVersion;
        XChangeProperty(display, window->handle, dragAtom(display, kXdndAware), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&version), 1);
    } else {
        XDeleteProperty(display, window->handle, dragAtom(display, kXdndAware));
    }
    XFlush(display);
}

// No handler hears of it: the window stopped being a drop target, or is going.
void forgetDrag(Window* window) {
    const ::Window source = window->drag.source;
    window->drag = DragOver{};
    unwatchSource(currentDisplay(), source);
}

} // namespace platform::x11_detail
