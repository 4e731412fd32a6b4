// Proves headless windows and edit boxes: placement on the simulated screen, paints delivered
// one at a time with a device onto the window's pixels, each window's posted events handed out
// by its own dispatch only, drag events only for drop targets, and edit boxes that a test types
// into and ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"

using namespace platform;

namespace {

// Window handler for the tests. It logs each event's type and area, fills a Paint's area on the
// event's device, and returns `dragAnswer` for every event type, not only drags, so a test can
// read the handler's answer back through `deliver`.
struct Recorder {
    std::vector<EventType> types;
    std::vector<Rect> areas;
    bool dragAnswer = true;

    // Static so it fits the plain function pointer `createChildWindow` takes. `owner` is the
    // Recorder passed alongside it.
    static bool handle(void* owner, const Event& event) {
        auto* self = static_cast<Recorder*>(owner);
        self->types.push_back(event.type);
        self->areas.push_back(event.area);
        // Only the delivered area is filled, so a test can tell from the window's pixels which
        // region a single dispatch covered.
        if (event.type == EventType::Paint) {
            Brush* red = createSolidBrush(0x0000FF);
            fillRect(event.device, event.area, red);
            destroyBrush(red);
        }
        return self->dragAnswer;
    }
};

} // namespace

// Geometry traced: the parent sits at (40, 30), so a 100x50 window spans left 40 to bottom 30 + 50
// = 80. Resized to 60x70, its right edge is 40 + 60 = 100 and its bottom is 30 + 70 = 100.
TEST(HeadlessWindows, ChildWindowsLieAtTheirParentsScreenPosition) {
    int parent = 0;
    headless::placeParent(&parent, Point{40, 30});
    // A null parent yields no window, and this is checked before the count is taken.
    EXPECT_EQ(createChildWindow(nullptr, 10, 10, nullptr, nullptr), nullptr);
    // The open count is compared with its value before creation rather than with an absolute
    // number.
    const size_t before = headless::openWindowCount();
    Window* window = createChildWindow(&parent, 100, 50, nullptr, nullptr);
    EXPECT_EQ(headless::lastCreatedWindow(), window);
    EXPECT_EQ(headless::openWindowCount(), before + 1);
    const Rect screen = windowScreenRect(window);
    EXPECT_EQ(screen.left, 40);
    EXPECT_EQ(screen.bottom, 80);
    resizeWindow(window, 60, 70);
    EXPECT_EQ(windowScreenRect(window).right, 100);
    EXPECT_EQ(windowScreenRect(window).bottom, 100);
    destroyWindow(window);
    EXPECT_EQ(headless::openWindowCount(), before);
}

TEST(HeadlessWindows, PendingPaintsAreDispatchedOneAtATime) {
    int parent = 0;
    Recorder recorder;
    Window* window = createChildWindow(&parent, 20, 20, Recorder::handle, &recorder);
    // The paint queued at creation covers the whole 20x20 window, which is why its area's right
    // edge is 20.
    EXPECT_EQ(headless::pendingPaints(), 1u); // the whole window, as it is shown
    dispatchOnePendingPaint(window);
    ASSERT_EQ(recorder.types.size(), 1u);
    EXPECT_EQ(recorder.areas[0].right, 20);
    // Assigning a fresh Recorder clears the logs. The object keeps its address, so the pointer
    // registered with the window stays valid.
    recorder = Recorder{};
    Brush* black = createSolidBrush(0);
    // Blackening every pixel first lets the later red fills show exactly which regions each
    // dispatch painted.
    fillRect(headless::windowPixels(window), Rect{0, 0, 20, 20}, black);
    destroyBrush(black);

    // Two separate invalidations stay two pending paints rather than being merged.
    headless::invalidate(window, Rect{0, 0, 5, 5});
    headless::invalidate(window, Rect{10, 10, 20, 20});
    EXPECT_EQ(headless::pendingPaints(), 2u);
    // Only the first region, {0,0,5,5}, is painted. (4,4) turns red while (15,15) stays black
    // until the second dispatch.
    dispatchOnePendingPaint(window);
    EXPECT_EQ(headless::pendingPaints(), 1u);
    ASSERT_EQ(recorder.types.size(), 1u);
    EXPECT_EQ(recorder.types[0], EventType::Paint);
    Device* pixels = headless::windowPixels(window);
    EXPECT_EQ(inspect::pixel(pixels, 4, 4), 0xFFFF0000u);
    EXPECT_EQ(inspect::pixel(pixels, 15, 15), 0xFF000000u);
    dispatchOnePendingPaint(window);
    EXPECT_EQ(inspect::pixel(pixels, 15, 15), 0xFFFF0000u);
    dispatchOnePendingPaint(window); // nothing pending: nothing happens
    // Two events in total since the reset: the two region paints. The third dispatch added
    // nothing.
    EXPECT_EQ(recorder.types.size(), 2u);
    destroyWindow(window);
}

TEST(HeadlessWindows, DragEventsReachOnlyDropTargets) {
    int parent = 0;
    Recorder recorder;
    Window* window = createChildWindow(&parent, 20, 20, Recorder::handle, &recorder);
    const Event enter{EventType::DragEnter, {}, {5, 5}, 0, 1, nullptr};
    // Not yet a drop target: `deliver` reports false and the handler is never called, so nothing
    // is logged.
    EXPECT_FALSE(headless::deliver(window, enter));
    EXPECT_TRUE(recorder.types.empty());
    setDropTarget(window, true);
    EXPECT_TRUE(headless::isDropTarget(window));
    // This true is the Recorder's `dragAnswer`, passed back through `deliver`.
    EXPECT_TRUE(headless::deliver(window, enter));
    const Event wheel{EventType::Wheel, {}, {5, 5}, 120, 0, nullptr};
    recorder.dragAnswer = false;
    // A Wheel still reaches the handler, and its false answer is what `deliver` returns.
    EXPECT_FALSE(headless::deliver(window, wheel));
    EXPECT_EQ(recorder.types, (std::vector<EventType>{EventType::DragEnter, EventType::Wheel}));
    destroyWindow(window);
}

TEST(HeadlessEditBox, OpensSelectedAndTypingReplacesTheText) {
    std::vector<EditBoxEvent> events;
    auto handler = [](void* owner, EditBoxEvent event) {
        static_cast<std::vector<EditBoxEvent>*>(owner)->push_back(event);
    };
    const EditBoxStyle style{TextAlign::Centre, 11, "Arial", 0xFFFFFF, 0x5A5A5A};
    // Unlike `createChildWindow`, an edit box is created here with a null parent.
    EditBox* box =
        createEditBox(nullptr, Rect{9, 526, 57, 561}, "10010 Hz", style, handler, &events);
    EXPECT_EQ(headless::openEditBox(), box);
    // The box opens with all its text selected, so the first typing replaces "10010 Hz" and the
    // second appends at the caret.
    EXPECT_TRUE(headless::editBoxAllSelected(box));
    EXPECT_EQ(headless::editBoxArea(box).bottom, 561);
    EXPECT_STREQ(headless::editBoxStyle(box).fontFace, "Arial");

    headless::typeInto(box, "-12");
    headless::typeInto(box, ".5");
    char text[256];
    editBoxText(box, text, sizeof text);
    EXPECT_STREQ(text, "-12.5");
    char small[3];
    // A 3-byte buffer holds two characters plus the terminator, so "-12.5" reads back as "-1".
    editBoxText(box, small, sizeof small);
    EXPECT_STREQ(small, "-1");

    headless::typeInto(box, std::string(300, 'x'));
    editBoxText(box, text, sizeof text);
    // After 300 more characters, the read through the 256-byte buffer gives exactly 255
    // characters.
    EXPECT_EQ(std::string(text).size(), 255u);

    // `signal` hands the notice straight to the handler, with no dispatch needed.
    headless::signal(box, EditBoxEvent::Enter);
    EXPECT_EQ(events, std::vector<EditBoxEvent>{EditBoxEvent::Enter});
    destroyEditBox(box);
    EXPECT_EQ(headless::openEditBox(), nullptr);
}

// The editing keys act as in a real box: on the whole selection first, then at the caret.
TEST(HeadlessEditBox, EditingKeysMoveTheCaretAndErase) {
    const EditBoxStyle style{TextAlign::Centre, 11, "Arial", 0xFFFFFF, 0x5A5A5A};
    // A null handler and owner are accepted.
    EditBox* box = createEditBox(nullptr, Rect{0, 0, 48, 20}, "24 dB", style, nullptr, nullptr);
    headless::pressEditKey(box, headless::EditKey::Home); // drops the selection
    headless::typeInto(box, "-");
    headless::pressEditKey(box, headless::EditKey::End);
    for (int i = 0; i < 3; ++i)
        headless::pressEditKey(box, headless::EditKey::Backspace);
    headless::pressEditKey(box, headless::EditKey::Left);
    headless::pressEditKey(box, headless::EditKey::Delete);
    headless::pressEditKey(box, headless::EditKey::Right); // already at the end
    headless::typeInto(box, "1\t");                        // control characters are refused
    char text[256];
    editBoxText(box, text, sizeof text);
    // Trace: Home puts the caret at 0, giving "-24 dB". End and three Backspaces give "-24". Left
    // then Delete removes the '4'. The '1' is appended and the tab is dropped.
    EXPECT_STREQ(text, "-21");
    destroyEditBox(box);
}

// Each window's events and paints wait for that window's own dispatch, as on a display, and an
// edit box's notifications wait behind its window's events.
TEST(HeadlessWindows, EachWindowsDispatchHandsOutOnlyItsOwnEventsInOrder) {
    int parent = 0;
    Recorder first;
    Recorder second;
    Window* one = createChildWindow(&parent, 20, 20, Recorder::handle, &first);
    Window* two = createChildWindow(&parent, 20, 20, Recorder::handle, &second);
    std::vector<EditBoxEvent> notices;
    auto boxHandler = [](void* owner, EditBoxEvent event) {
        static_cast<std::vector<EditBoxEvent>*>(owner)->push_back(event);
    };
    const EditBoxStyle style{TextAlign::Left, 11, "Arial", 0xFFFFFF, 0};
    // The box belongs to window one, so its notices queue among one's events.
    EditBox* box = createEditBox(one, Rect{0, 0, 10, 10}, "1", style, boxHandler, &notices);

    const Event press{EventType::ButtonPress, {}, {3, 4}, 0, 0, nullptr};
    const Event wheel{EventType::Wheel, {}, {5, 5}, 120, 0, nullptr};
    headless::post(one, press);
    headless::post(box, EditBoxEvent::FocusLost);
    headless::post(two, wheel);
    headless::post(one, wheel);
    // Three because the box's FocusLost is counted with window one's press and wheel.
    EXPECT_EQ(headless::postedEvents(one), 3u);

    // Window two's creation paint is handed out while window one's stays pending.
    dispatchOnePendingPaint(two);
    EXPECT_EQ(second.types, std::vector<EventType>{EventType::Paint});
    EXPECT_TRUE(first.types.empty()) << "the other window's paint and events still wait";
    dispatchPendingEvents(two);
    EXPECT_EQ(second.types, (std::vector<EventType>{EventType::Paint, EventType::Wheel}));
    EXPECT_TRUE(first.types.empty());
    EXPECT_TRUE(notices.empty());

    dispatchPendingEvents(one);
    // Window one's creation paint is absent: `dispatchPendingEvents` hands out posted events only,
    // and paints wait for `dispatchOnePendingPaint`.
    EXPECT_EQ(first.types, (std::vector<EventType>{EventType::ButtonPress, EventType::Wheel}));
    EXPECT_EQ(notices, std::vector<EditBoxEvent>{EditBoxEvent::FocusLost});
    // Draining window one leaves its queue empty, the box's notice included.
    EXPECT_EQ(headless::postedEvents(one), 0u);

    // A box destroyed before its notice is handed out takes the notice with it.
    headless::post(box, EditBoxEvent::Enter);
    destroyEditBox(box);
    dispatchPendingEvents(one);
    // The Enter posted before `destroyEditBox` is never delivered, so only the earlier FocusLost
    // remains.
    EXPECT_EQ(notices.size(), 1u);
    destroyWindow(one);
    destroyWindow(two);
}

TEST(HeadlessEditBox, KeepsTextBytesAboveAsciiAsTheyAre) {
    int parent = 0;
    Window* window = createChildWindow(&parent, 20, 20, nullptr, nullptr);
    const EditBoxStyle style{TextAlign::Left, 11, "Arial", 0xFFFFFF, 0};
    // Both the initial text and later typing keep bytes above 0x7F unchanged. The typing replaces
    // the whole text because the box opens all selected.
    EditBox* box = createEditBox(window, Rect{0, 0, 10, 10}, "25\xB0", style, nullptr, nullptr);
    char text[256];
    editBoxText(box, text, sizeof text);
    EXPECT_STREQ(text, "25\xB0");
    headless::typeInto(box, "caf\xE9 \xB5s");
    editBoxText(box, text, sizeof text);
    EXPECT_STREQ(text, "caf\xE9 \xB5s");
    destroyEditBox(box);
    destroyWindow(window);
}
