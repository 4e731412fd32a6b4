// Windows without a display: each is an image surface placed at its parent's simulated screen
// position, with a queue of pending paints.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <vector>

#include "platform/cairo/cairo_device.h"
#include "platform/headless/headless.h"
#include "platform/headless/state.h"

namespace platform {

// An event posted for the window's handler, or a notification for one of its edit boxes.
struct Posted {
    Event event;
    EditBox* box;
    EditBoxEvent notice;
};

struct Window {
    void* parent;
    EventHandler handler;
    void* owner;
    Device* pixels; // the window's surface
    bool dropTarget;
    std::deque<Rect> pendingPaints;
    std::deque<Posted> posted; // handed out by dispatchPendingEvents of this window
};

namespace {

struct WindowRegistry {
    std::vector<Window*> open;
    std::map<void*, Point> parentOrigins;
    std::map<void*, Point> parentSizes; // width, height
};

WindowRegistry& registry() {
    static WindowRegistry windows;
    return windows;
}

bool stillOpen(const Window* window) {
    const auto& open = registry().open;
    return std::find(open.begin(), open.end(), window) != open.end();
}

Point originOf(const Window* window) {
    auto found = registry().parentOrigins.find(window->parent);
    return found == registry().parentOrigins.end() ? Point{0, 0} : found->second;
}

} // namespace

Window* createChildWindow(void* parent, int32_t width, int32_t height, EventHandler handler,
                          void* owner) {
    if (!parent) return nullptr;
    auto* window =
        new Window{parent, handler, owner, createMemoryDevice(width, height), false, {}, {}};
    // A window that has just been shown needs painting, as on a display.
    window->pendingPaints.push_back(Rect{0, 0, width, height});
    registry().open.push_back(window);
    return window;
}

void destroyWindow(Window* window) {
    if (!window) return;
    auto& open = registry().open;
    open.erase(std::remove(open.begin(), open.end(), window), open.end());
    headless::detachEditBoxes(window);
    destroyMemoryDevice(window->pixels);
    delete window;
}

void resizeWindow(Window* window, int32_t width, int32_t height) {
    if (!window) return;
    Device* resized = createMemoryDevice(width, height);
    copyPixels(resized, Rect{0, 0, width, height}, window->pixels, Point{0, 0});
    destroyMemoryDevice(window->pixels);
    window->pixels = resized;
}

Rect windowScreenRect(Window* window) {
    if (!window) return Rect{0, 0, 0, 0};
    const Point origin = originOf(window);
    return Rect{origin.x, origin.y, origin.x + inspect::width(window->pixels),
                origin.y + inspect::height(window->pixels)};
}

namespace {

Point sizeOf(const Window* window) {
    return Point{inspect::width(window->pixels), inspect::height(window->pixels)};
}

Point parentSizeOf(const Window* window) {
    auto found = registry().parentSizes.find(window->parent);
    return found == registry().parentSizes.end() ? sizeOf(window) : found->second;
}

} // namespace

// The parent is a top-level window: the outer window is ours only when the parent is much
// larger or smaller, and the parent's own parent is the screen.
bool outerWindowOrigin(Window* window, Point& origin) {
    if (!window) return false;
    const Point ours = sizeOf(window);
    const Point parent = parentSizeOf(window);
    constexpr int32_t kSameSizeSlack = 60;
    const bool parentHoldsMore = std::abs(parent.x - ours.x) > kSameSizeSlack ||
                                 std::abs(parent.y - ours.y) > kSameSizeSlack;
    origin = parentHoldsMore ? Point{0, 0} : originOf(window);
    return true;
}

bool parentWindowRect(Window* window, Rect& rect) {
    if (!window) return false;
    const Point origin = originOf(window);
    const Point size = parentSizeOf(window);
    rect = Rect{origin.x, origin.y, origin.x + size.x, origin.y + size.y};
    return true;
}

Device* getWindowDevice(Window* window) {
    if (!window || !window->pixels) return nullptr;
    return cairo_detail::createDevice(window->pixels->surface);
}

void releaseWindowDevice(Window*, Device* device) {
    cairo_detail::destroyDevice(device);
}

void setDropTarget(Window* window, bool enabled) {
    if (window) window->dropTarget = enabled;
}

void dispatchOnePendingPaint(Window* window) {
    if (!window || window->pendingPaints.empty()) return;
    Event paint{EventType::Paint, window->pendingPaints.front(), {0, 0}, 0, 0, nullptr};
    window->pendingPaints.pop_front();
    paint.device = getWindowDevice(window);
    if (window->handler) window->handler(window->owner, paint);
    releaseWindowDevice(window, paint.device);
}

// Only what a test posted for this window: its paints wait for dispatchOnePendingPaint, so that
// a test decides when a window is first painted. A handler may destroy the window or a box.
void dispatchPendingEvents(Window* window) {
    while (window && stillOpen(window) && !window->posted.empty()) {
        const Posted next = window->posted.front();
        window->posted.pop_front();
        if (next.box) {
            headless::signal(next.box, next.notice);
        } else if (window->handler) {
            window->handler(window->owner, next.event);
        }
    }
}

void dispatchPendingDestruction(Window* window) {
    if (!window || !stillOpen(window)) return;
    auto& posted = window->posted;
    const auto found = std::find_if(posted.begin(), posted.end(), [](const Posted& p) {
        return !p.box && p.event.type == EventType::Destroy;
    });
    if (found == posted.end()) return;
    const Event destruction = found->event;
    posted.erase(found);
    if (window->handler) window->handler(window->owner, destruction);
}

namespace headless {

// A parent placed anew is another window that happens to have the same handle.
void placeParent(void* parent, Point screenOrigin) {
    registry().parentOrigins[parent] = screenOrigin;
    registry().parentSizes.erase(parent);
}

void sizeParent(void* parent, int32_t width, int32_t height) {
    registry().parentSizes[parent] = Point{width, height};
}

Window* lastCreatedWindow() {
    return registry().open.empty() ? nullptr : registry().open.back();
}

size_t openWindowCount() {
    return registry().open.size();
}

Device* windowPixels(Window* window) {
    return window ? window->pixels : nullptr;
}
bool isDropTarget(Window* window) {
    return window && window->dropTarget;
}

bool deliver(Window* window, const Event& event) {
    if (!window || !window->handler) return false;
    const bool dragEvent = event.type == EventType::DragEnter ||
                           event.type == EventType::DragMove ||
                           event.type == EventType::DragLeave || event.type == EventType::Drop;
    if (dragEvent && !window->dropTarget) return false;
    return window->handler(window->owner, event);
}

void post(Window* window, const Event& event) {
    if (window) window->posted.push_back(Posted{event, nullptr, EditBoxEvent::FocusLost});
}

size_t postedEvents(Window* window) {
    return window ? window->posted.size() : 0;
}

void queueNotice(Window* window, EditBox* box, EditBoxEvent notice) {
    if (window) window->posted.push_back(Posted{Event{}, box, notice});
}

void forgetNotices(EditBox* box) {
    for (Window* window : registry().open) {
        auto& posted = window->posted;
        posted.erase(std::remove_if(posted.begin(), posted.end(),
                                    [box](const Posted& p) { return p.box == box; }),
                     posted.end());
    }
}

void invalidate(Window* window, const Rect& area) {
    if (window) window->pendingPaints.push_back(area);
}

size_t pendingPaints() {
    size_t count = 0;
    for (const Window* window : registry().open)
        count += window->pendingPaints.size();
    return count;
}

} // namespace headless
} // namespace platform
