// Proves that an edit ends exactly once however many ways it is ended at once: the box's focus
// loss arriving while Enter is handled, the listener or idle work ending it again, the editor
// closing the frame while a field is edited, the frame's window destroyed from outside, and a
// host that closes the editor from inside its answer to the begin or end of the edit or from the
// listener. Nothing is reached after it is gone, and no edit box is left open.
#include "tests/toolkit/text_edit_fixture.h"

using namespace toolkit;
using namespace toolkit_tests;

TEST_F(TextEditTest, TheEditEndsOnceWhenItIsEndedAgainWhileItEnds) {
    click(20, 20);
    platform::EditBox* open = box();
    platform::headless::typeInto(open, "9");
    // While the host hears of the end, the box reports that it lost the focus; the listener
    // and the frame try again.
    editor.onEnd = [&] { platform::headless::signal(open, platform::EditBoxEvent::FocusLost); };
    listener.onChanged = [&](CControl*) {
        first->loseFocus(nullptr);
        frame->setFocusView(nullptr);
    };
    platform::headless::signal(open, platform::EditBoxEvent::Enter);
    EXPECT_EQ(log, (Log{"begin 30", "end 30", "changed 30 9", "pump", "announced 30"}));
    EXPECT_EQ(box(), nullptr);
}

// The frame ends the edit while it is still whole: the host hears the end and the typed text is
// taken, as when the field loses the focus. A field kept alive beyond the frame is left with
// no frame and no box.
TEST_F(TextEditTest, ClosingTheFrameWhileAFieldIsEditedEndsTheEditOnce) {
    first->retain();
    click(20, 20);
    platform::headless::typeInto(box(), "7");
    closeFrame();
    EXPECT_EQ(log, (Log{"begin 30", "end 30", "changed 30 7", "pump"}));
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(first->getFrame(), nullptr);
    EXPECT_FALSE(first->isEditing());
    first->release();
}

// The window going from outside ends the edit as a focus loss does; closing the frame later
// ends nothing more.
TEST_F(TextEditTest, AWindowThatWentFromOutsideEndsTheEditOnce) {
    click(20, 20);
    platform::headless::deliver(
        window, platform::Event{platform::EventType::Destroy, {0, 0, 0, 0}, {0, 0}, 0, 0, nullptr});
    ASSERT_FALSE(frame->isOpen());
    EXPECT_EQ(log, (Log{"begin 30", "end 30", "announced 30"}));
    EXPECT_EQ(box(), nullptr);
    closeFrame();
    EXPECT_EQ(log, (Log{"begin 30", "end 30", "announced 30"}));
}

TEST_F(TextEditTest, AHostThatClosesTheEditorWhileHearingTheEditBeginLeavesNoBox) {
    editor.onBegin = [&] { closeFrame(); };
    CPoint where(20, 20);
    first->onMouseDown(nullptr, where, kButtonLeft);
    EXPECT_EQ(log, (Log{"begin 30", "end 30"}));
    EXPECT_EQ(box(), nullptr);
}

TEST_F(TextEditTest, AHostThatClosesTheEditorWhileHearingTheEditEndLeavesNoBox) {
    click(20, 20);
    platform::headless::typeInto(box(), "3");
    editor.onEnd = [&] { closeFrame(); };
    platform::headless::signal(box(), platform::EditBoxEvent::Enter);
    EXPECT_EQ(log, (Log{"begin 30", "end 30"})) << "the field is gone with the editor";
    EXPECT_EQ(box(), nullptr);
}

TEST_F(TextEditTest, AListenerThatClosesTheEditorEndsTheEditThere) {
    click(20, 20);
    platform::headless::typeInto(box(), "4");
    listener.onChanged = [&](CControl*) { closeFrame(); };
    platform::headless::signal(box(), platform::EditBoxEvent::Enter);
    EXPECT_EQ(log, (Log{"begin 30", "end 30", "changed 30 4"}));
    EXPECT_EQ(box(), nullptr);
}
