// Proves that a drag survives a host that closes the editor, or the whole effect, from inside
// its answer to the idle request the drag's tracking loop sends: the loop ends, nothing is
// called on the destroyed editor or control, and (under the sanitizers) no freed memory is
// touched on the way back out of the press.
#include "tests/editor/editor_fixture.h"
#include "tests/support/interface_numbers.h"
#include "toolkit/controls/slider.h"
#include "toolkit/graphics/bitmap.h"

using namespace editor_tests;

namespace {

class HostClosesDuringDragTest : public EditorTest {
  protected:
    // A slider in the opened editor and a drag on it that never lets go by itself.
    void startEndlessDrag() {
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
        for (int v = 300; v > 150; v -= 10)
            steps.push_back({held, {kParentOrigin.x + 30, kParentOrigin.y + v}});
        platform::headless::scriptInput(steps); // the last step holds: the button stays down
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
    startEndlessDrag(); // returns only because the loop ended
    EXPECT_EQ(idles, 2);
    EXPECT_FALSE(editor->isOpen());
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
    startEndlessDrag();
    EXPECT_EQ(idles, 2);
    EXPECT_EQ(effect, nullptr);
    EXPECT_EQ(platform::headless::openWindowCount(), 0u);
}
