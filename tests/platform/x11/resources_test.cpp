// Windows created and destroyed again and again leave nothing behind: no X resources on the
// server (counted with the X-Resource extension), no open connection and, in sanitizer builds,
// no memory.
#include <gtest/gtest.h>

#include "tests/platform/x11/test_host.h"

#include <X11/extensions/XRes.h>

#include <map>

#include "platform/x11/x11.h"

namespace {

using platform::EventType;
using x11_test::pumpUntil;
using x11_test::Recorder;
using x11_test::TestHost;

constexpr int kCycles = 100;

// Each resource type's count held by the X client that owns `resource`.
std::map<Atom, unsigned int> resourcesOfClient(Display* display, XID resource) {
    int types = 0;
    XResType* counts = nullptr;
    std::map<Atom, unsigned int> held;
    if (!XResQueryClientResources(display, resource, &types, &counts)) return held;
    for (int i = 0; i < types; ++i)
        held[counts[i].resource_type] = counts[i].count;
    XFree(counts);
    return held;
}

// Everything a frame does with its window in one life: paint, draw outside paints, choose a
// cursor, resize, edit some text.
void liveOneWindow(void* parent) {
    Recorder recorder;
    platform::Window* window =
        platform::createChildWindow(parent, 120, 80, Recorder::handle, &recorder);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(pumpUntil(window, [&] { return recorder.count(EventType::Paint) > 0; }));
    // Text goes through a memory device, as the frame's back buffer takes it: cairo 1.16 keeps
    // its record of a connection alive for ever once glyphs were drawn straight onto a window.
    platform::Device* buffer = platform::createMemoryDevice(120, 20);
    platform::drawText(buffer, "1 kHz", platform::Rect{0, 0, 120, 20}, platform::TextAlign::Left);
    platform::Device* device = platform::getWindowDevice(window);
    platform::copyPixels(device, platform::Rect{0, 0, 120, 20}, buffer, platform::Point{0, 0});
    platform::releaseWindowDevice(window, device);
    platform::destroyMemoryDevice(buffer);
    platform::setCursor(platform::systemCursor(platform::CursorShape::Hand));
    platform::resizeWindow(window, 100, 60);
    const platform::EditBoxStyle style{platform::TextAlign::Centre, 11, "Arial", 0, 0xFFFFFF};
    platform::EditBox* box = platform::createEditBox(window, platform::Rect{5, 5, 60, 25}, "12",
                                                     style, nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    platform::dispatchPendingEvents(window);
    platform::destroyEditBox(box);
    platform::setCursor(platform::systemCursor(platform::CursorShape::Arrow));
    platform::destroyWindow(window);
}

TEST(Resources, EachLastWindowClosesTheConnectionAndTheNextOpensItAgain) {
    TestHost host;
    void* parent = TestHost::handle(host.createParent(0, 0, 200, 200));
    const uint32_t openedBefore = platform::x11::connectionsOpened();
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        liveOneWindow(parent);
        ASSERT_FALSE(platform::x11::connectionOpen()) << cycle;
    }
    EXPECT_EQ(platform::x11::connectionsOpened(), openedBefore + kCycles);
}

TEST(Resources, WindowsComingAndGoingBesideAnotherLeaveTheServerAsItWas) {
    TestHost host;
    int major = 0;
    int minor = 0;
    ASSERT_TRUE(XResQueryVersion(host.display(), &major, &minor)) << "no X-Resource extension";
    void* parent = TestHost::handle(host.createParent(0, 0, 300, 200));
    Recorder keeperEvents;
    platform::Window* keeper =
        platform::createChildWindow(parent, 50, 50, Recorder::handle, &keeperEvents);
    ASSERT_NE(keeper, nullptr);
    // One window's life first, so caches that live as long as the connection are filled.
    liveOneWindow(parent);
    const XID ours = platform::x11::nativeWindow(keeper);
    platform::dispatchPendingEvents(keeper); // our requests have reached the server
    const auto before = resourcesOfClient(host.display(), ours);
    ASSERT_FALSE(before.empty());
    for (int cycle = 0; cycle < kCycles; ++cycle)
        liveOneWindow(parent);
    platform::dispatchPendingEvents(keeper);
    EXPECT_EQ(resourcesOfClient(host.display(), ours), before);
    platform::destroyWindow(keeper);
}

} // namespace
