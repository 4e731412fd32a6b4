// The stand-in host of the x11 back end's tests.
#include "tests/platform/x11/test_host.h"

#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/x11/x11.h"

namespace x11_test {

namespace {

// Xvfb refuses a connection now and then when many come and go quickly; retry as our back end
// does.
Display* openDisplay() {
    // The same 20 tries, 5 ms apart, as the peers make.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr)) return display;
        platform::sleepMilliseconds(5);
    }
    return nullptr;
}

} // namespace

TestHost::TestHost() : display_(openDisplay()) {
    // Every test needs the server, so a host without one throws at once.
    if (!display_) throw std::runtime_error("no X server: run under run_with_xvfb.sh");
}

TestHost::~TestHost() {
    // Clears each key typeSymbol bound (two keysyms for one keycode), leaving the server's
    // keyboard map as it was found for later tests.
    for (KeyCode code : boundKeys_) {
        KeySym none[] = {NoSymbol, NoSymbol};
        XChangeKeyboardMapping(display_, code, 2, none, 1);
    }
    for (::Window window : windows_)
        XDestroyWindow(display_, window);
    XCloseDisplay(display_);
}

::Window TestHost::createParent(int x, int y, int width, int height) {
    XSetWindowAttributes attributes{};
    attributes.background_pixel = 0x808080;
    // Override-redirect keeps a window manager from moving or reparenting the window, so it stays
    // at x, y; StructureNotifyMask is what lets the loop below see MapNotify.
    attributes.override_redirect = True;
    attributes.event_mask = StructureNotifyMask;
    const ::Window window = XCreateWindow(
        display_, DefaultRootWindow(display_), x, y, width, height, 0, CopyFromParent, InputOutput,
        CopyFromParent, CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
    XMapWindow(display_, window);
    XEvent event;
    // Blocks until MapNotify, so the window is mapped before a test embeds into it; other
    // structure events are skipped.
    do {
        XWindowEvent(display_, window, StructureNotifyMask, &event);
    } while (event.type != MapNotify);
    windows_.push_back(window);
    return window;
}

void* TestHost::handle(::Window window) {
    // The X id is carried in the opaque parent pointer the platform's functions take.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(window));
}

void TestHost::destroy(::Window window) {
    XDestroyWindow(display_, window);
    // Synced so the destruction, and the exposures it causes beneath, have happened before the
    // test goes on; erased so the destructor does not destroy it again.
    XSync(display_, False);
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

void TestHost::movePointer(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    // Each fake input is synced so the server has acted on it before the test's next step.
    XSync(display_, False);
}

void TestHost::pressButton(unsigned int button) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XSync(display_, False);
}

void TestHost::releaseButton(unsigned int button) {
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XSync(display_, False);
}

void TestHost::clickButton(unsigned int button) {
    pressButton(button);
    releaseButton(button);
}

void TestHost::pressKey(KeySym symbol) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, symbol), True, CurrentTime);
    XSync(display_, False);
}

void TestHost::releaseKey(KeySym symbol) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, symbol), False, CurrentTime);
    XSync(display_, False);
}

void TestHost::typeKey(KeySym symbol) {
    pressKey(symbol);
    releaseKey(symbol);
}

void TestHost::typeSymbol(KeySym symbol) {
    // A symbol the map already has is typed on its own key.
    if (XKeysymToKeycode(display_, symbol) != 0) return typeKey(symbol);
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display_, &first, &last);
    int perKey = 0;
    KeySym* map = XGetKeyboardMapping(display_, first, last - first + 1, &perKey);
    int spare = 0;
    // Looks from the highest keycode down for one with no symbols at all; the map holds perKey
    // keysyms per code, so with first 8 and perKey 4, code 10's keysyms are entries 8 to 11.
    for (int code = last; code >= first && !spare; --code) {
        bool empty = true;
        for (int i = 0; i < perKey; ++i)
            empty = empty && map[(code - first) * perKey + i] == NoSymbol;
        if (empty) spare = code;
    }
    XFree(map);
    if (!spare) throw std::runtime_error("no free key to bind a symbol to");
    KeySym bound[] = {symbol, symbol};
    // Binds the symbol unshifted and shifted alike, and syncs so the new map is in force before
    // the fake key.
    XChangeKeyboardMapping(display_, spare, 2, bound, 1);
    XSync(display_, False);
    boundKeys_.push_back(static_cast<KeyCode>(spare));
    typeKey(symbol);
}

unsigned long TestHost::pixel(::Window window, int x, int y) {
    XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
    // 0xFFFFFFFF when the image cannot be read, as for a destroyed window; no real value can equal
    // it, since pixels are masked to 24 bits.
    if (!image) return 0xFFFFFFFFul;
    const unsigned long value = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return value;
}

bool TestHost::hasChild(::Window parent, ::Window child) {
    ::Window root = 0;
    ::Window parentOfParent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    // A parent the server no longer has gives false.
    if (!XQueryTree(display_, parent, &root, &parentOfParent, &children, &count)) return false;
    bool found = false;
    for (unsigned int i = 0; i < count; ++i)
        found = found || children[i] == child;
    if (children) XFree(children);
    return found;
}

::Window TestHost::focus() {
    ::Window focused = 0;
    int revert = 0;
    XGetInputFocus(display_, &focused, &revert);
    return focused;
}

bool pumpUntil(platform::Window* window, const std::function<bool()>& done) {
    // At most 200 passes with 10 ms sleeps, about two seconds; done is checked again after each
    // dispatch, so a condition just met costs no sleep.
    for (int pass = 0; pass < 200 && !done(); ++pass) {
        platform::dispatchPendingEvents(window);
        if (!done()) platform::sleepMilliseconds(10);
    }
    return done();
}

void pumpFor(platform::Window* window, int milliseconds) {
    // Rounds up to whole 10 ms passes: 30 gives 3 passes, and so does 25.
    for (int waited = 0; waited < milliseconds; waited += 10) {
        platform::dispatchPendingEvents(window);
        platform::sleepMilliseconds(10);
    }
}

bool Recorder::handle(void* owner, const platform::Event& event) {
    auto* recorder = static_cast<Recorder*>(owner);
    recorder->events.push_back(event);
    // Paints without a device, or with drawPaints off, are only recorded.
    if (event.type == platform::EventType::Paint && event.device && recorder->drawPaints) {
        const platform::Rect& area = event.area;
        // The buffer reaches area.right by area.bottom so the area can be filled at its own
        // coordinates: area {50, 20, 130, 90} needs a 130 by 90 buffer, copied from (50, 20) onto
        // the same area of the window.
        platform::Device* buffer = platform::createMemoryDevice(area.right, area.bottom);
        platform::Brush* brush = platform::createSolidBrush(recorder->paintColour);
        platform::fillRect(buffer, area, brush);
        platform::copyPixels(event.device, area, buffer, platform::Point{area.left, area.top});
        platform::destroyBrush(brush);
        platform::destroyMemoryDevice(buffer);
    }
    return false;
}

size_t Recorder::count(platform::EventType type) const {
    size_t found = 0;
    for (const platform::Event& event : events)
        found += event.type == type;
    return found;
}

const platform::Event* Recorder::last(platform::EventType type) const {
    // Newest first, so the most recent event of the type is found; the pointer stays valid only
    // until events grows.
    for (auto event = events.rbegin(); event != events.rend(); ++event) {
        if (event->type == type) return &*event;
    }
    return nullptr;
}

unsigned long rgb(platform::Colour colour) {
    // Swaps the red and blue bytes: 0x3366CC becomes 0xCC6633.
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

// Counts every connection the server has, this host's own and the peers' included.
int TestHost::clientCount() {
    int count = 0;
    XResClient* clients = nullptr;
    XResQueryClients(display_, &count, &clients);
    if (clients) XFree(clients);
    return count;
}

} // namespace x11_test
