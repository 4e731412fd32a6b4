// X events turned into the platform's plain events. Exposures of a window are gathered into one
// damaged rectangle and painted once; presses, wheel turns, destruction, drag messages and the
// edit boxes' input and notifications wait in arrival order until their window's dispatch hands
// them out.
#include "platform/x11/events.h"

#include <algorithm>
#include <vector>

#include "platform/x11/display.h"
#include "platform/x11/edit_box.h"
#include "platform/x11/input.h"
#include "platform/x11/process_state.h"
#include "platform/x11/window_state.h"
#include "platform/x11/xdnd.h"

namespace platform {
namespace x11_detail {
namespace {

Event plainEvent(EventType type) {
    return Event{type, Rect{0, 0, 0, 0}, Point{0, 0}, 0, 0, nullptr};
}

void queueWindowEvent(Window* window, const Event& event, const XEvent* raw = nullptr) {
    Pending pending{PendingKind::WindowEvent, window, nullptr, event, {}, EditBoxEvent::FocusLost};
    if (raw) pending.raw = *raw;
    process.pending.push_back(pending);
}

Rect united(const Rect& a, const Rect& b) {
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

void addDamage(Window* window, const XExposeEvent& expose) {
    const Rect area{expose.x, expose.y, expose.x + expose.width, expose.y + expose.height};
    window->damage = window->damaged ? united(window->damage, area) : area;
    window->damaged = true;
}

// The wheel turns as buttons 4 (away from the user) and 5; 6 and 7 are the sideways wheel,
// which the editor has no use for.
constexpr unsigned int kWheelAway = 4;
constexpr unsigned int kWheelTowards = 5;
constexpr int32_t kWheelNotch = 120;

void queuePress(Window* window, const XEvent& raw) {
    const XButtonEvent& press = raw.xbutton;
    if (press.button >= Button1 && press.button <= Button3) {
        pressOutsideEditBoxes();
        Event event = plainEvent(EventType::ButtonPress);
        event.position = Point{press.x, press.y};
        // The press's own state names the buttons held before it: add the pressed one.
        const unsigned int held = press.state | (Button1Mask << (press.button - 1));
        event.pressState = inputStateFromMask(press.display, held);
        event.pressStateKnown = true;
        queueWindowEvent(window, event);
    } else if (press.button == kWheelAway || press.button == kWheelTowards) {
        Event event = plainEvent(EventType::Wheel);
        event.position = Point{press.x_root, press.y_root};
        event.wheelDelta = press.button == kWheelAway ? kWheelNotch : -kWheelNotch;
        queueWindowEvent(window, event, &raw);
    }
}

void queueDragMessage(Window* window, const XEvent& raw) {
    Pending pending{PendingKind::DragMessage,     window, nullptr,
                    plainEvent(EventType::Paint), raw,    EditBoxEvent::FocusLost};
    process.pending.push_back(pending);
}

// A drag source we watch was destroyed: every window it was dragging over hears of it.
void readSourceDestruction(const XEvent& event) {
    for (Window* window : process.windows)
        if (window->drag.source == event.xdestroywindow.window) queueDragMessage(window, event);
}

void readWindowEvent(Window* window, const XEvent& event) {
    switch (event.type) {
    case Expose:
        addDamage(window, event.xexpose);
        break;
    case kButtonPressEvent:
        queuePress(window, event);
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window != window->handle) break;
        markGone(window);
        queueWindowEvent(window, plainEvent(EventType::Destroy));
        break;
    case ClientMessage:
        if (isDragMessage(event.xany.display, event)) queueDragMessage(window, event);
        break;
    default:
        break;
    }
}

// After our window has handled a wheel notch, the host's window gets it too, as a window
// system passes a wheel message on to the parent: a host that scrolls its own view under the
// editor still can. Our window lies at the parent's origin, so the position holds as it is; a
// notch is a press and a release of its button.
void passWheelToParent(const XButtonEvent& press, ::Window parent) {
    Display* display = currentDisplay();
    if (!display || !parent) return;
    XEvent forwarded{};
    forwarded.xbutton = press;
    forwarded.xbutton.window = parent;
    forwarded.xbutton.subwindow = press.window;
    forwarded.xbutton.send_event = True;
    XSendEvent(display, parent, True, ButtonPressMask, &forwarded);
    forwarded.xbutton.type = ButtonRelease;
    forwarded.xbutton.state |= Button1Mask << (press.button - 1);
    XSendEvent(display, parent, True, ButtonReleaseMask, &forwarded);
    XFlush(display);
}

void deliver(const Pending& next) {
    switch (next.kind) {
    case PendingKind::WindowEvent: {
        Window* window = next.window;
        const ::Window parent = window->parent;
        if (window->handler) window->handler(window->owner, next.event);
        // The handler may have destroyed its window; the parent was noted before.
        if (next.event.type == EventType::Wheel) passWheelToParent(next.raw.xbutton, parent);
        break;
    }
    case PendingKind::EditBoxInput: {
        XEvent raw = next.raw;
        handleEditBoxInput(next.box, raw);
        break;
    }
    case PendingKind::EditBoxNotice:
        notifyEditBox(next.box, next.notice);
        break;
    case PendingKind::DragMessage:
        deliverDragMessage(next.window, next.raw);
        break;
    }
}

// Takes the window's destruction out of the queue, when it waits there.
bool takeDestruction(Window* window, Pending& next) {
    auto& queue = process.pending;
    const auto found = std::find_if(queue.begin(), queue.end(), [window](const Pending& p) {
        return p.window == window && p.kind == PendingKind::WindowEvent &&
               p.event.type == EventType::Destroy;
    });
    if (found == queue.end()) return false;
    next = *found;
    queue.erase(found);
    return true;
}

// Takes the oldest event waiting for `window` out of the queue.
bool takeNext(Window* window, Pending& next) {
    auto& queue = process.pending;
    const auto found = std::find_if(queue.begin(), queue.end(),
                                    [window](const Pending& p) { return p.window == window; });
    if (found == queue.end()) return false;
    next = *found;
    queue.erase(found);
    return true;
}

void paint(Window* window) {
    Event event = plainEvent(EventType::Paint);
    event.area = window->damage;
    window->damaged = false;
    event.device = getWindowDevice(window);
    if (window->handler) window->handler(window->owner, event);
    // The handler may have destroyed its own window.
    releaseWindowDevice(stillOpen(window) ? window : nullptr, event.device);
}

bool needsPaint(const Window* window) {
    return stillOpen(window) && window->damaged && !window->gone;
}

} // namespace

// The keyboard's layout changed: keys typed into our boxes must use the new one. The pointer's
// changed: a swap of its buttons must be seen by the next query.
void followMappingChange(XMappingEvent& change) {
    if (change.request == MappingPointer)
        process.connection.buttonMapKnown = false;
    else
        XRefreshKeyboardMapping(&change);
}

// With a round trip first, everything the server did before this call, ours or the host's, has
// then been reported, so a paint or press never waits for the next idle by chance. Without one,
// what Xlib has already read: a tracking loop's pointer queries are round trips of their own,
// which bring in every event that came before their replies.
void readPendingEvents(bool roundTrip) {
    Display* display = currentDisplay();
    if (!display) return;
    if (roundTrip) XSync(display, False);
    const int reading = roundTrip ? QueuedAfterFlush : QueuedAlready;
    while (XEventsQueued(display, reading) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MappingNotify) {
            followMappingChange(event.xmapping);
            continue;
        }
        if (EditBox* box = editBoxWithHandle(event.xany.window)) {
            readEditBoxEvent(box, event);
        } else if (Window* window = windowWithHandle(event.xany.window)) {
            readWindowEvent(window, event);
        } else if (event.type == DestroyNotify && isDragSource(event.xany.window)) {
            readSourceDestruction(event);
        }
    }
}

void queueEditBoxInput(EditBox* box, Window* window, const XEvent& event) {
    Pending pending{PendingKind::EditBoxInput,    window, box,
                    plainEvent(EventType::Paint), event,  EditBoxEvent::FocusLost};
    process.pending.push_back(pending);
}

void queueEditBoxNotice(EditBox* box, Window* window, EditBoxEvent notice) {
    Pending pending{PendingKind::EditBoxNotice,   window, box,
                    plainEvent(EventType::Paint), {},     notice};
    process.pending.push_back(pending);
}

void forgetEventsOf(Window* window) {
    auto& queue = process.pending;
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [window](const Pending& p) { return p.window == window; }),
                queue.end());
}

void forgetEventsOf(EditBox* box) {
    auto& queue = process.pending;
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [box](const Pending& p) { return p.box == box; }),
                queue.end());
}

} // namespace x11_detail

void dispatchOnePendingPaint(Window* window) {
    if (!window) return;
    x11_detail::readPendingEvents(true);
    x11_detail::repaintEditBoxes(window);
    if (x11_detail::needsPaint(window)) x11_detail::paint(window);
}

void dispatchPendingDestruction(Window* window) {
    if (!window) return;
    x11_detail::readPendingEvents(false);
    x11_detail::Pending next;
    if (x11_detail::stillOpen(window) && x11_detail::takeDestruction(window, next))
        x11_detail::deliver(next);
}

// Handlers may run tracking loops that read events again, or destroy windows and boxes: the
// window's events are taken from the queue one at a time, and the window is painted once.
void dispatchPendingEvents(Window* window) {
    if (!window) return;
    x11_detail::readPendingEvents(true);
    x11_detail::Pending next;
    while (x11_detail::stillOpen(window) && x11_detail::takeNext(window, next))
        x11_detail::deliver(next);
    if (!x11_detail::stillOpen(window)) return;
    x11_detail::repaintEditBoxes(window);
    if (x11_detail::needsPaint(window)) x11_detail::paint(window);
}

} // namespace platform
