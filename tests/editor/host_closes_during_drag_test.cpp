// Proves that a drag survives a host that closes the editor, or the whole effect, from inside
// its answer to the idle request the drag's tracking loop sends: the loop ends, the host hears
// the gesture end once, nothing is called on the destroyed editor or control, and (under the
// sanitizers) no freed memory is touched on the way back out of the press; and that a drag ends,
// closing its gesture towards the host, when the host's window is destroyed under it while the
// button is still held, as does a value field's edit, whose text counts as typed.
#include "tests/editor/editor_fixture.h"
#include "tests/support/interface_numbers.h"
#include "toolkit/controls/slider.h"
#include "toolkit/graphics/bitmap.h"

using namespace editor_tests;

namespace {

class HostClosesDuringDragTest : public EditorTest {
  protected:
    // A slider in the opened editor and a long drag on it.
    void startLongDrag() {
        toolkit::CFrame* frame = openEditor();
        auto* track = new toolkit::CBitmap(129);
        auto* handle = new toolkit::CBitmap(130);
        auto* slider = new toolkit::CVerticalSlider(toolkit::CRect(20, 140, 58, 401), nullptr, 0,
                                                    140, 349, handle, track, toolkit::CPoint());
        track->release();
        handle->release();
        frame->addView(slider);
        platform::dispatchOnePendingPaint(frame->platformWindow());

        platform::InputState held{};
        held.primaryButton = true;
        std::vector<platform::headless::InputStep> steps;
        // About 300 passes of 4 ms: a dozen of the host's idle requests at 100 ms.
        for (int pass = 0; pass < 300; ++pass)
            steps.push_back({held, {kParentOrigin.x + 30, kParentOrigin.y + 300 - pass % 100}});
        // Released only long after the host acts, so a loop that missed it ends all the same
        // (with more idle requests than the tests expect) instead of hanging.
        steps.push_back({platform::InputState{}, steps.back().pointer});
        platform::headless::scriptInput(steps);
        platform::Event press{
            platform::EventType::ButtonPress, {0, 0, 0, 0}, {30, 300}, 0, 0, nullptr};
        platform::headless::deliver(platform::headless::lastCreatedWindow(), press);
    }
};

} // namespace

TEST_F(HostClosesDuringDragTest, ClosingTheEditorInTheIdleAnswerEndsTheDrag) {
    int idles = 0;
    host.onRequest = [&](const HostRequest& request) {
        if (request.code == wire::request::kIdle && ++idles == 2) editor->close();
    };
    startLongDrag(); // returns only because the loop ended
    EXPECT_EQ(idles, 2);
    EXPECT_FALSE(editor->isOpen());
    // The effect is still there: the host hears the gesture end, once.
    EXPECT_EQ(host.requestsWithCode(wire::request::kBeginEdit).size(), 1u);
    EXPECT_EQ(host.requestsWithCode(wire::request::kEndEdit).size(), 1u);
    // The editor opens again as usual.
    EXPECT_TRUE(editor->open(&parent));
    editor->close();
}

TEST_F(HostClosesDuringDragTest, ClosingTheEffectInTheIdleAnswerEndsTheDrag) {
    int idles = 0;
    host.onRequest = [&](const HostRequest& request) {
        // The effect and its editor go.
        if (request.code == wire::request::kIdle && ++idles == 2) effect.reset();
    };
    startLongDrag();
    EXPECT_EQ(idles, 2);
    // The effect ends the gesture as it closes, while it can still reach the host.
    EXPECT_EQ(host.requestsWithCode(wire::request::kBeginEdit).size(), 1u);
    EXPECT_EQ(host.requestsWithCode(wire::request::kEndEdit).size(), 1u);
    EXPECT_EQ(effect, nullptr);
    EXPECT_EQ(platform::headless::openWindowCount(), 0u);
}

TEST_F(HostClosesDuringDragTest, TheHostWindowDestroyedMidDragEndsTheDragAndTheGesture) {
    int idles = 0;
    host.onRequest = [&](const HostRequest& request) {
        if (request.code == wire::request::kIdle && ++idles == 2) {
            platform::Event gone{platform::EventType::Destroy, {0, 0, 0, 0}, {0, 0}, 0, 0, nullptr};
            platform::headless::post(platform::headless::lastCreatedWindow(), gone);
        }
    };
    startLongDrag();
    EXPECT_EQ(idles, 2);
    EXPECT_FALSE(editor->getFrame()->isOpen());
    EXPECT_EQ(host.requestsWithCode(wire::request::kBeginEdit).size(), 1u);
    EXPECT_EQ(host.requestsWithCode(wire::request::kEndEdit).size(), 1u);
    editor->close();
}

TEST_F(HostClosesDuringDragTest, TheHostWindowDestroyedWhileAFieldIsEditedEndsTheEdit) {
    toolkit::CFrame* frame = openEditor();
    platform::dispatchOnePendingPaint(frame->platformWindow());
    toolkit::CPoint gainField(34, 423); // band 0's
    frame->onMouseDown(nullptr, gainField, toolkit::kButtonLeft);
    platform::EditBox* box = platform::headless::openEditBox();
    ASSERT_NE(box, nullptr);
    platform::headless::typeInto(box, "6");
    platform::Event gone{platform::EventType::Destroy, {0, 0, 0, 0}, {0, 0}, 0, 0, nullptr};
    platform::headless::post(frame->platformWindow(), gone);
    editor->idle();
    EXPECT_EQ(platform::headless::openEditBox(), nullptr);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    const std::vector<HostRequest> begun = host.requestsWithCode(wire::request::kBeginEdit);
    const std::vector<HostRequest> ended = host.requestsWithCode(wire::request::kEndEdit);
    const std::vector<HostRequest> automated = host.requestsWithCode(wire::request::kAutomate);
    ASSERT_EQ(begun.size(), 1u);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].index, 0);
    ASSERT_EQ(automated.size(), 1u);
    EXPECT_EQ(automated[0].option, 42.0f / 60.0f);
    editor->close();
}

// The host closes the editor (the effect stays) from inside its answer to a gesture's begin:
// a field's edit and a slider's drag each end their gesture towards the host.
TEST_F(HostClosesDuringDragTest, ClosingTheEditorInTheAnswerToABeginEndsTheGesture) {
    const toolkit::CPoint places[] = {{34, 423}, {30, 300}}; // band 0's gain field and slider
    for (toolkit::CPoint where : places) {
        SCOPED_TRACE(where.v);
        host.requests.clear();
        toolkit::CFrame* frame = openEditor();
        platform::dispatchOnePendingPaint(frame->platformWindow());
        host.onRequest = [&](const HostRequest& request) {
            if (request.code == wire::request::kBeginEdit) editor->close();
        };
        platform::InputState held{};
        held.primaryButton = true;
        platform::headless::scriptInput(
            {{held, {kParentOrigin.x + where.h, kParentOrigin.y + where.v}},
             {platform::InputState{}, {kParentOrigin.x + where.h, kParentOrigin.y + where.v}}});
        platform::Event press{
            platform::EventType::ButtonPress, {0, 0, 0, 0}, {where.h, where.v}, 0, 0, nullptr};
        platform::headless::deliver(platform::headless::lastCreatedWindow(), press);
        host.onRequest = nullptr;
        EXPECT_FALSE(editor->isOpen());
        EXPECT_EQ(host.requestsWithCode(wire::request::kBeginEdit).size(), 1u);
        EXPECT_EQ(host.requestsWithCode(wire::request::kEndEdit).size(), 1u);
    }
}
