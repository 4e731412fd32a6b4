// X events turned into the platform's plain events. Exposures of a window are gathered into one
// damaged rectangle and painted once; presses, wheel turns, destruction and edit box
// notifications wait in arrival order until the host's idle hands them out.
#include "platform/x11/events.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/x11/display.h"
#include "platform/x11/edit_box.h"
#include "platform/x11/window_state.h"

namespace platform {
namespace x11_detail {
namespace {

// Either a window event or an edit box notification.
struct Pending {
    Window* window;
    Event event;
    EditBox* box;
    EditBoxEvent boxEvent;
};

std::deque<Pending>& pending() {
    static std::deque<Pending> queue;
    return queue;
}

void queueWindowEvent(Window* window, const Event& event) {
    pending().push_back(Pending{window, event, nullptr, EditBoxEvent::FocusLost});
}

Event plainEvent(EventType type) {
    return Event{type, Rect{0, 0, 0, 0}, Point{0, 0}, 0, 0, nullptr};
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

void queuePress(Window* window, const XButtonEvent& press) {
    if (press.button >= Button1 && press.button <= Button3) {
        pressOutsideEditBoxes();
        Event event = plainEvent(EventType::ButtonPress);
        event.position = Point{press.x, press.y};
        queueWindowEvent(window, event);
    } else if (press.button == kWheelAway || press.button == kWheelTowards) {
        Event event = plainEvent(EventType::Wheel);
        event.position = Point{press.x_root, press.y_root};
        event.wheelDelta = press.button == kWheelAway ? kWheelNotch : -kWheelNotch;
        queueWindowEvent(window, event);
    }
}

void handleWindowEvent(Window* window, const XEvent& event) {
    switch (event.type) {
    case Expose:
        addDamage(window, event.xexpose);
        break;
    case kButtonPressEvent:
        queuePress(window, event.xbutton);
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window != window->handle) break;
        markGone(window);
        queueWindowEvent(window, plainEvent(EventType::Destroy));
        break;
    default:
        break;
    }
}

bool stillOpen(Window* window) {
    const auto& open = openWindows();
    return std::find(open.begin(), open.end(), window) != open.end();
}

void deliver(const Pending& next) {
    if (next.box) {
        notifyEditBox(next.box, next.boxEvent);
    } else if (next.window->handler) {
        next.window->handler(next.window->owner, next.event);
    }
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

Window* firstDamaged() {
    for (Window* window : openWindows()) {
        if (window->damaged && !window->gone) return window;
    }
    return nullptr;
}

} // namespace

// One round trip first: everything the server did before this call, ours or the host's, has
// then been reported, so a paint or press never waits for the next idle by chance.
void readPendingEvents() {
    Display* display = currentDisplay();
    if (!display) return;
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (handleEditBoxEvent(event)) continue;
        if (Window* window = windowWithHandle(event.xany.window)) handleWindowEvent(window, event);
    }
}

void queueEditBoxEvent(EditBox* box, EditBoxEvent event) {
    pending().push_back(Pending{nullptr, plainEvent(EventType::Paint), box, event});
}

void forgetEventsOf(Window* window) {
    auto& queue = pending();
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [window](const Pending& p) { return p.window == window; }),
                queue.end());
}

void forgetEventsOf(EditBox* box) {
    auto& queue = pending();
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [box](const Pending& p) { return p.box == box; }),
                queue.end());
}

} // namespace x11_detail

void dispatchOnePendingPaint() {
    x11_detail::readPendingEvents();
    if (Window* window = x11_detail::firstDamaged()) x11_detail::paint(window);
}

// Handlers may run tracking loops that read events again, or destroy windows and boxes: the
// queue is taken from its front one event at a time, and each window is painted at most once.
void dispatchPendingEvents() {
    x11_detail::readPendingEvents();
    auto& queue = x11_detail::pending();
    while (!queue.empty()) {
        const x11_detail::Pending next = queue.front();
        queue.pop_front();
        x11_detail::deliver(next);
    }
    const std::vector<Window*> windows = x11_detail::openWindows();
    for (Window* window : windows) {
        if (x11_detail::stillOpen(window) && window->damaged && !window->gone) {
            x11_detail::paint(window);
        }
    }
}

} // namespace platform
