// A stand-in host for the x11 back end's tests: its own X connection and a top-level window to
// embed our windows in, real input through the XTest extension, pixels read back from the
// server, and a recorder of the events our windows receive.
#pragma once

#include "platform/x11/xlib.h"

#include <X11/Xutil.h>

#include <functional>
#include <vector>

#include "platform/platform.h"

namespace x11_test {

class TestHost {
  public:
    TestHost();
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    Display* display() const { return display_; }

    // A mapped top-level window at `x`, `y` of the screen; destroyed with the host.
    ::Window createParent(int x, int y, int width, int height);
    static void* handle(::Window window);
    void destroy(::Window window);

    // XTest input at screen positions.
    void movePointer(int x, int y);
    void pressButton(unsigned int button);
    void releaseButton(unsigned int button);
    void clickButton(unsigned int button);
    void pressKey(KeySym symbol);
    void releaseKey(KeySym symbol);
    void typeKey(KeySym symbol);
    // Types a key for a symbol the keyboard map may lack, bound to a free key until the host
    // goes (clients read the new map only when they next look a key up).
    void typeSymbol(KeySym symbol);

    // One pixel of a window, as 0xRRGGBB.
    unsigned long pixel(::Window window, int x, int y);
    // Whether `child` is a direct child of `parent`.
    bool hasChild(::Window parent, ::Window child);
    ::Window focus();
    // How many clients the server has (X-Resource): a client that leaks its connection shows.
    int clientCount();

  private:
    Display* display_;
    std::vector<::Window> windows_;
    std::vector<KeyCode> boundKeys_;
};

// Lets the server deliver, then hands the pending events of `window` out (as its editor's idle
// would) until `done` answers true or about two seconds pass; answers `done()`.
bool pumpUntil(platform::Window* window, const std::function<bool()>& done);
// Pumps for a short while, for checks that something does not happen.
void pumpFor(platform::Window* window, int milliseconds);

// Records the events a window receives; a paint fills its area with `paintColour` through a
// memory device copied to the window, as the frame's back buffer does, unless `drawPaints` is
// off.
struct Recorder {
    std::vector<platform::Event> events;
    platform::Colour paintColour = 0x3366CC;
    bool drawPaints = true;

    static bool handle(void* owner, const platform::Event& event);
    size_t count(platform::EventType type) const;
    const platform::Event* last(platform::EventType type) const;
};

// 0xRRGGBB of a platform colour (red | green << 8 | blue << 16).
unsigned long rgb(platform::Colour colour);

} // namespace x11_test
