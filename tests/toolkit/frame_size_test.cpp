// Proves the frame's size, position and cursor: a new size asked of the host first (can-do
// "sizeWindow", then the size request), the frame resizing its own window either way, a new
// back buffer that is drawn whole before it reaches the window, the position of its outer window
// and the host window's rectangle, and the cursor table.
#include "editor/aeff_gui_editor.h"
#include "host/audio_effect_x.h"
#include "platform/cairo/inspect.h"
#include "tests/support/interface_numbers.h"
#include "tests/support/recording_host.h"
#include "tests/toolkit/frame_fixture.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

class SilentEffect : public AudioEffectX {
  public:
    SilentEffect() : AudioEffectX(&RecordingHost::callback, 1, 0) {}
    void process(float**, float**, int32_t) override {}
};

// The fixture's frame, this time with an editor whose effect reaches a recording host.
class FrameSizeTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        delete frame;
        frame = new CFrame(CRect(0, 0, 120, 90), &parent, editor);
        frame->setBackgroundColor(kFrameColour);
        left = new ProbeView(CRect(10, 10, 50, 50), "left");
        right = new ProbeView(CRect(60, 10, 100, 50), "right");
        frame->addView(left);
        frame->addView(right);
    }
    void makeClean() {
        frame->setDirty(false);
        left->setDirty(false);
        right->setDirty(false);
    }
    int32_t windowWidth() {
        return platform::inspect::width(platform::headless::windowPixels(window()));
    }

    RecordingHost host;
    SilentEffect effect;
    AEffGUIEditor* editor = new AEffGUIEditor(&effect); // the effect deletes it
};

} // namespace

TEST_F(FrameSizeTest, ANewSizeIsAskedOfTheHostFirst) {
    struct Case {
        intptr_t canDo;
        intptr_t sizeWindow;
        bool asked;     // the size request was sent
        bool hostDidIt; // then the frame is not marked dirty
    } cases[] = {
        {1, 1, true, true},
        {-1, 1, true, true}, // -1 counts as yes
        {1, 0, true, false},
        {0, 1, false, false},
    };
    int32_t width = 120;
    for (const Case& c : cases) {
        host.requests.clear();
        host.answers[wire::request::kCanDo] = c.canDo;
        host.answers[wire::request::kSizeWindow] = c.sizeWindow;
        makeClean();
        width += 10;
        EXPECT_TRUE(frame->setSize(width, 95)) << c.canDo << c.sizeWindow;

        ASSERT_EQ(host.requestsWithCode(wire::request::kCanDo).size(), 1u);
        EXPECT_EQ(host.requestsWithCode(wire::request::kCanDo)[0].text, "sizeWindow");
        const auto sized = host.requestsWithCode(wire::request::kSizeWindow);
        ASSERT_EQ(sized.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(sized[0].index, width);
            EXPECT_EQ(sized[0].value, 95);
        }
        CRect size;
        EXPECT_EQ(frame->getViewSize(size), CRect(0, 0, width, 95));
        EXPECT_EQ(windowWidth(), width) << "the frame's own window follows either way";
        EXPECT_EQ(frame->isDirty(), !c.hostDidIt);
    }
}

TEST_F(FrameSizeTest, TheSameSizeChangesNothing) {
    EXPECT_FALSE(frame->setSize(120, 90));
    EXPECT_TRUE(host.requests.empty());
    CRect rect(0, 0, 120, 90);
    frame->setViewSize(rect); // the same through the view interface
    EXPECT_TRUE(host.requests.empty());
}

TEST_F(FrameSizeTest, TheNewBackBufferReachesTheWindowOnlyWhenDrawnWhole) {
    firstPaint();
    host.answers[wire::request::kCanDo] = 1;
    host.answers[wire::request::kSizeWindow] = 1;
    ASSERT_TRUE(frame->setSize(150, 100));
    right->setDirty(true);
    frame->idle();
    EXPECT_EQ(windowPixel(30, 30), kRedPixel) << "a clean view stays on the window";
    EXPECT_EQ(windowPixel(80, 30), kRedPixel);
    EXPECT_EQ(windowPixel(140, 95), kFramePixel);
}

// The host's window is a top-level window at (200, 100) of the screen. It is the frame's outer
// window unless it is more than 60 pixels wider or taller than the frame's 120 x 90.
TEST_F(FrameTest, ThePositionIsTheOuterWindowsAndTheSizeTheHostWindows) {
    struct Case {
        int32_t parentWidth, parentHeight;
        CPoint position;
    } cases[] = {
        {120, 90, CPoint(200, 100)}, {180, 30, CPoint(200, 100)},
        {181, 90, CPoint(0, 0)}, // the frame's own window, at the origin of the host's
        {120, 151, CPoint(0, 0)},    {59, 90, CPoint(0, 0)},
    };
    for (const Case& c : cases) {
        platform::headless::sizeParent(&parent, c.parentWidth, c.parentHeight);
        int32_t x = -1, y = -1;
        EXPECT_TRUE(frame->getPosition(x, y));
        EXPECT_EQ(CPoint(x, y), c.position) << c.parentWidth << " x " << c.parentHeight;
        CRect rect;
        EXPECT_TRUE(frame->getSize(rect));
        EXPECT_EQ(rect, CRect(200, 100, 200 + c.parentWidth, 100 + c.parentHeight));
    }
    EXPECT_FALSE(frame->setPosition(0, 0));

    frame->setOpenState(false);
    int32_t x = 0, y = 0;
    CRect rect;
    EXPECT_FALSE(frame->getPosition(x, y));
    EXPECT_FALSE(frame->getSize(rect));
}

TEST_F(FrameTest, CursorTypesPickTheirShapesAndOthersTheDefault) {
    using platform::CursorShape;
    // The arrow is current when the first type is chosen: it is the default from then on.
    struct Case {
        int32_t type;
        CursorShape shape;
    } cases[] = {
        {1, CursorShape::Wait},
        {0, CursorShape::Arrow},
        {2, CursorShape::ResizeHorizontal},
        {3, CursorShape::ResizeVertical},
        {4, CursorShape::Move},
        {5, CursorShape::ResizeNorthEastSouthWest},
        {6, CursorShape::ResizeNorthWestSouthEast},
        {7, CursorShape::Arrow},
        {8, CursorShape::NotAllowed},
        {9, CursorShape::Hand},
        {10, CursorShape::Arrow},
        {-1, CursorShape::Arrow},
    };
    for (const Case& c : cases) {
        frame->setCursor(c.type);
        EXPECT_EQ(platform::headless::cursorShape(platform::currentCursor()), c.shape) << c.type;
    }
}
