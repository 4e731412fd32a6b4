// Proves the editor's frame on the x11 back end against real input: a press sent with XTest
// reaches the view under the pointer (after taking the focus away) with the button state read
// while it is held, wheel notches arrive as distances of one, and destroying the host's window
// from outside closes the frame, after which idle does nothing and close gives everything back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "editor/editor.h"
#include "engine/tarvic.h"
#include "platform/x11/x11.h"
#include "tests/platform/x11/test_host.h"
#include "tests/toolkit/probe_view.h"
#include "toolkit/views/frame.h"

using toolkit::CPoint;
using toolkit::CRect;
using toolkit_tests::ProbeView;

namespace {

constexpr int kParentX = 60;
constexpr int kParentY = 40;

class FrameInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parent = host.createParent(kParentX, kParentY, 673, 708);
        editor = static_cast<Editor*>(effect->getEditor());
        ASSERT_TRUE(editor->open(x11_test::TestHost::handle(parent)));
        frame = editor->getFrame();
        frame->addView(probe);
        frame->addView(other);
        // Shown once the first paint has put the rule of the section labels on the window.
        ASSERT_TRUE(idleUntil([&] { return host.pixel(parent, 100, 459) == 0x2D2D2D; }));
        probe->events.clear();
        other->events.clear();
    }
    void TearDown() override {
        editor->close();
        EXPECT_FALSE(platform::x11::connectionOpen());
    }

    bool idleUntil(const std::function<bool()>& done) {
        for (int pass = 0; pass < 300 && !done(); ++pass) {
            editor->idle();
            if (!done()) platform::sleepMilliseconds(10);
        }
        return done();
    }
    bool probeGot(const std::string& event) {
        return std::count(probe->events.begin(), probe->events.end(), event) > 0;
    }

    x11_test::TestHost host;
    ::Window parent = 0;
    std::unique_ptr<Tarvic> effect{new Tarvic(nullptr)};
    Editor* editor = nullptr;
    toolkit::CFrame* frame = nullptr;
    ProbeView* probe = new ProbeView(CRect(200, 200, 260, 260), "probe");
    ProbeView* other = new ProbeView(CRect(400, 200, 460, 260), "other");
};

} // namespace

TEST_F(FrameInputTest, APressReachesTheViewUnderThePointer) {
    frame->setFocusView(other);
    host.movePointer(kParentX + 230, kParentY + 215);
    host.pressButton(1);
    const bool reached = idleUntil([&] { return probeGot("mouse"); });
    host.releaseButton(1);
    ASSERT_TRUE(reached);
    EXPECT_EQ(probe->lastWhere, CPoint(230, 215));
    EXPECT_TRUE(probe->lastButtons & toolkit::kButtonLeft);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_EQ(other->events, std::vector<std::string>{"loseFocus"});
}

TEST_F(FrameInputTest, WheelNotchesArriveAsDistancesOfOne) {
    host.movePointer(kParentX + 210, kParentY + 250);
    host.clickButton(4);
    ASSERT_TRUE(idleUntil([&] { return probeGot("wheel"); }));
    EXPECT_EQ(probe->lastDistance, 1.0f);
    EXPECT_EQ(probe->lastWhere, CPoint(210, 250));
    probe->events.clear();
    host.clickButton(5);
    ASSERT_TRUE(idleUntil([&] { return probeGot("wheel"); }));
    EXPECT_EQ(probe->lastDistance, -1.0f);
}

TEST_F(FrameInputTest, DestroyingTheHostWindowClosesTheFrame) {
    host.destroy(parent);
    ASSERT_TRUE(idleUntil([&] { return !frame->isOpen(); }));
    probe->setDirty(true);
    probe->events.clear();
    editor->idle();
    EXPECT_TRUE(probe->events.empty()) << "a closed frame draws nothing";
}
