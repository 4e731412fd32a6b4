// Proves drags from another program onto the editor's frame on the x11 back end: the view under
// the pointer gets enter, move, and drop followed by leave, with the drag's item count (one for
// text, three for three files); a drag moving between views leaves one and enters the other; a
// source destroyed mid-drag ends the drag. Every drag ends with no drag container left behind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "engine/tarvic.h"
#include "platform/x11/x11.h"
#include "tests/platform/x11/drag_source.h"
#include "tests/platform/x11/test_host.h"
#include "tests/toolkit/probe_view.h"
#include "toolkit/process_state.h"
#include "toolkit/views/frame.h"

using toolkit::CPoint;
using toolkit::CRect;
using toolkit_tests::ProbeView;
using Events = std::vector<std::string>;

namespace {

// The parent window sits at this offset on the screen, so `moveTo` adds it to editor coordinates
// for the drag source; `lastWhere` then reads back the editor coordinates that were passed in.
constexpr int kParentX = 60;
constexpr int kParentY = 40;

// Three CRLF-ended URIs. A case that offers `text/uri-list` alone counts them as 3 items, while
// the text cases offer the same data but expect 1.
const std::string kThreeFiles =
    "file:///tmp/one.wav\r\nfile:///tmp/two.wav\r\nfile:///tmp/three.wav\r\n";

class FrameDropTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parent = host.createParent(kParentX, kParentY, 673, 708);
        editor = static_cast<Editor*>(effect->getEditor());
        ASSERT_TRUE(editor->open(x11_test::TestHost::handle(parent)));
        frame = editor->getFrame();
        frame->addView(probe);
        frame->addView(other);
        // Waits for the first paint to reach the window before looking up the drop target.
        ASSERT_TRUE(idleUntil([&] { return host.pixel(parent, 100, 459) == 0x2D2D2D; }));
        // (230, 230) in editor coordinates lies inside the probe's rect (200 to 260), so this
        // finds the editor's drop-aware window; 0 means none was found.
        target = source.targetAt(kParentX + 230, kParentY + 230);
        ASSERT_NE(target, 0u);
        // Clears what setup delivered, so each test sees only the events of its own drag.
        probe->events.clear();
        other->events.clear();
    }
    void TearDown() override {
        editor->close();
        // Every drag, whether dropped, left or cut short, must have released its drag container by
        // the time the editor is closed.
        EXPECT_EQ(toolkit::currentDrag, nullptr);
        EXPECT_FALSE(platform::x11::connectionOpen());
    }

    bool idleUntil(const std::function<bool()>& done) {
        // Polls for up to 300 passes with a 10 ms sleep, about three seconds. It returns the final
        // check so the caller can assert on a timeout.
        for (int pass = 0; pass < 300 && !done(); ++pass) {
            editor->idle();
            if (!done()) platform::sleepMilliseconds(10);
        }
        return done();
    }
    // Each position message gets one status answer and the drop gets a finish, so the counts 1, 2,
    // 3 mark those steps.
    bool idleUntilAnswers(size_t count) {
        return idleUntil([&] { return source.answerCount() >= count; });
    }
    void moveTo(int x, int y) { source.moveTo(target, kParentX + x, kParentY + y); }

    x11_test::DragSource source; // first: its error handler goes in before the editor's
    x11_test::TestHost host;
    ::Window parent = 0;
    ::Window target = 0;
    std::unique_ptr<Tarvic> effect{new Tarvic(nullptr)};
    Editor* editor = nullptr;
    toolkit::CFrame* frame = nullptr;
    ProbeView* probe = new ProbeView(CRect(200, 200, 260, 260), "probe");
    ProbeView* other = new ProbeView(CRect(400, 200, 460, 260), "other");
};

} // namespace

TEST_F(FrameDropTest, TheViewUnderThePointerGetsTheDropWithItsItemCount) {
    struct Case {
        const char* what;
        std::vector<std::string> types;
        int32_t items;
    } cases[] = {
        {"text", {"text/plain;charset=utf-8", "text/plain"}, 1},
        {"three files", {"text/uri-list"}, 3},
        {"text and files", {"text/uri-list", "text/plain"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe->events.clear();
        // -1 makes a drop that never reports a count fail the check below.
        probe->lastDragCount = -1;
        // Answers from the previous case are cleared, so the thresholds 1, 2, 3 apply to this case
        // only.
        source.clearAnswers();
        source.offer(c.types, kThreeFiles);
        source.enter(target);
        moveTo(210, 220);
        // Waiting for each answer before the next move keeps the two positions from merging, which
        // gives the two "move" events.
        ASSERT_TRUE(idleUntilAnswers(1));
        moveTo(230, 235);
        ASSERT_TRUE(idleUntilAnswers(2));
        source.drop(target);
        ASSERT_TRUE(idleUntilAnswers(3));

        EXPECT_EQ(probe->events, (Events{"enter", "move", "move", "drop", "leave"}));
        EXPECT_EQ(probe->lastDragCount, c.items);
        EXPECT_EQ(probe->lastWhere, CPoint(230, 235)) << "the drop where the pointer is";
        EXPECT_TRUE(other->events.empty());
        const auto answers = source.answers();
        // Every answer but the last is a status that accepts with a move action.
        for (size_t i = 0; i + 1 < answers.size(); ++i) {
            EXPECT_TRUE(answers[i].accepts()) << answers[i].type;
            EXPECT_EQ(answers[i].action, "XdndActionMove");
        }
        EXPECT_EQ(answers.back().type, "XdndFinished");
        EXPECT_FALSE(answers.back().accepts()) << "nothing was taken";
        EXPECT_EQ(answers.back().action, "");
        EXPECT_EQ(toolkit::currentDrag, nullptr);
    }
}

TEST_F(FrameDropTest, ADragMovesFromViewToViewAndLeaves) {
    source.offer({"text/plain"});
    source.enter(target);
    moveTo(220, 220);
    ASSERT_TRUE(idleUntilAnswers(1));
    moveTo(420, 220);
    ASSERT_TRUE(idleUntilAnswers(2));
    source.leave(target);
    // The pointer crossed to 420, so the probe got its leave on the second move; `other` needs
    // both enter and leave before the checks.
    ASSERT_TRUE(idleUntil([&] { return other->events.size() >= 2; }));
    EXPECT_EQ(probe->events, (Events{"enter", "move", "leave"}));
    EXPECT_EQ(other->events, (Events{"enter", "leave"}));
    EXPECT_EQ(toolkit::currentDrag, nullptr);
}

TEST_F(FrameDropTest, ASourceDestroyedMidDragEndsTheDrag) {
    source.offer({"text/uri-list"}, kThreeFiles);
    source.enter(target);
    moveTo(220, 220);
    ASSERT_TRUE(idleUntilAnswers(1));
    ASSERT_NE(toolkit::currentDrag, nullptr);
    source.destroyWindow();
    // The editor notices the source window is gone and sends leave; the count of 3 was already
    // read during enter and move.
    ASSERT_TRUE(idleUntil([&] { return probe->events.size() >= 3; }));
    EXPECT_EQ(probe->events, (Events{"enter", "move", "leave"}));
    EXPECT_EQ(probe->lastDragCount, 3);
    EXPECT_EQ(toolkit::currentDrag, nullptr);
}
