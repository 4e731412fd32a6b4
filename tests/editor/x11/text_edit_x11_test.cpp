// Proves the value field against a real X server: a click sent with XTest lays the edit box over
// the field, inside the frame's window, holding the keyboard focus and with its text selected
// (typing replaces all of it); keys typed with XTest, Windows-1252 characters too, and Enter
// change the field; Escape leaves the edit open; a click elsewhere or on another field ends the
// edit exactly once; closing the frame while a field is edited ends the edit and takes the box
// away; however the edit ends, the keyboard focus goes back to the host's window. The calls the
// host and the listener receive are those the headless tests prove for the same gestures.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <initializer_list>

#include "platform/x11/x11.h"
#include "tests/platform/x11/test_host.h"
#include "tests/toolkit/text_edit_logging.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

constexpr int kParentX = 80, kParentY = 30;

// A field whose edit box the test can find on the server.
class Field : public CTextEdit {
  public:
    using CTextEdit::CTextEdit;
    ::Window boxWindow() const { return platform::x11::nativeEditBox(editControl); }
};

class TextEditX11Test : public ::testing::Test {
  protected:
    void SetUp() override {
        parent = host.createParent(kParentX, kParentY, 300, 120);
        frame =
            new FieldFrame(CRect(0, 0, 300, 120), x11_test::TestHost::handle(parent), &editor, log);
        first = addField(CRect(20, 20, 100, 40), 30);
        second = addField(CRect(150, 20, 230, 40), 31);
        x11_test::pumpFor(window(), 100); // the first paint
        frame->idle();
        log.clear();
    }
    void TearDown() override { delete frame; }

    Field* addField(const CRect& size, int32_t tag) {
        auto* field = new Field(size, &listener, tag);
        field->setFont(kFontSmall);
        field->setFontColor(colorWhite);
        field->setBackColor(CColor{90, 90, 90, 255});
        field->setFrameColor(CColor{45, 45, 45, 255});
        field->setText("0.50");
        frame->addView(field);
        return field;
    }
    // The press is handled at the next idle, which reads the buttons held then, as the field
    // reads them: the button stays down until the field has opened its box.
    bool clickOpens(Field* field, int h, int v) {
        host.movePointer(kParentX + h, kParentY + v);
        host.pressButton(1);
        const bool opened = x11_test::pumpUntil(window(), [&] { return field->isEditing(); });
        host.releaseButton(1);
        return opened;
    }
    void clickAt(int h, int v) {
        host.movePointer(kParentX + h, kParentY + v);
        host.clickButton(1);
    }
    bool notEditing(Field* field) {
        return x11_test::pumpUntil(window(), [&] { return !field->isEditing(); });
    }
    void type(std::initializer_list<KeySym> keys) {
        for (KeySym key : keys)
            host.typeKey(key);
        x11_test::pumpFor(window(), 50);
    }
    platform::Window* window() { return frame->platformWindow(); }
    ::Window frameWindow() { return platform::x11::nativeWindow(window()); }
    // Where the keyboard focus lies before a field is clicked: the host's window.
    void focusTheHostsWindow() {
        XSetInputFocus(host.display(), parent, RevertToParent, CurrentTime);
        XSync(host.display(), False);
    }

    x11_test::TestHost host;
    ::Window parent = 0;
    Log log;
    FieldEditor editor{log};
    FieldListener listener{log};
    FieldFrame* frame = nullptr;
    Field* first = nullptr;
    Field* second = nullptr;
};

} // namespace

TEST_F(TextEditX11Test, TheBoxLiesOverTheFieldAndTypingAndEnterChangeIt) {
    focusTheHostsWindow();
    ASSERT_TRUE(clickOpens(first, 60, 30));
    const ::Window box = first->boxWindow();
    ASSERT_NE(box, 0u);
    EXPECT_TRUE(host.hasChild(frameWindow(), box));
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(host.display(), box, &root, &x, &y, &width, &height, &border, &depth);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(width, 80u);
    EXPECT_EQ(height, 20u);
    EXPECT_EQ(host.focus(), box) << "the box holds the keyboard focus";

    type({XK_minus, XK_1, XK_2}); // replaces the selected text whole
    type({XK_Return});
    ASSERT_TRUE(notEditing(first));
    EXPECT_EQ(textOf(first), "-12");
    EXPECT_EQ(log, (Log{"begin 30", "end 30", "changed 30 -12", "pump", "announced 30"}));
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_EQ(host.focus(), parent) << "the keyboard focus goes back to the host's window";
}

// The field's text is Windows-1252, one byte a character, to the box and back, and as typed.
TEST_F(TextEditX11Test, CharactersBeyondAsciiReachTheFieldAsTyped) {
    first->setText("25\xB0");
    ASSERT_TRUE(clickOpens(first, 60, 30));
    type({XK_End});
    for (KeySym symbol : {XK_space, XK_mu, XK_eacute})
        host.typeSymbol(symbol);
    type({XK_Return});
    ASSERT_TRUE(notEditing(first));
    EXPECT_EQ(textOf(first), "25\xB0 \xB5\xE9");
    EXPECT_EQ(log[2], "changed 30 25\xB0 \xB5\xE9");
}

TEST_F(TextEditX11Test, EscapeLeavesTheEditOpen) {
    ASSERT_TRUE(clickOpens(first, 60, 30));
    type({XK_7, XK_Escape});
    EXPECT_TRUE(first->isEditing());
    EXPECT_EQ(log, Log{"begin 30"});
    type({XK_Return});
    ASSERT_TRUE(notEditing(first));
    EXPECT_EQ(textOf(first), "7");
}

// The press takes the focus from the box and reaches the frame: both end the same edit, once.
TEST_F(TextEditX11Test, AClickElsewhereEndsTheEditOnce) {
    focusTheHostsWindow();
    ASSERT_TRUE(clickOpens(first, 60, 30));
    type({XK_4});
    clickAt(250, 100);
    ASSERT_TRUE(notEditing(first));
    x11_test::pumpFor(window(), 100);
    EXPECT_EQ(log, (Log{"begin 30", "end 30", "changed 30 4", "pump", "announced 30"}));
    EXPECT_EQ(first->boxWindow(), 0u);
    EXPECT_EQ(host.focus(), parent);
}

TEST_F(TextEditX11Test, AClickOnAnotherFieldEndsTheFirstEditBeforeTheSecondBegins) {
    ASSERT_TRUE(clickOpens(first, 60, 30));
    type({XK_5});
    ASSERT_TRUE(clickOpens(second, 190, 30));
    x11_test::pumpFor(window(), 100);
    EXPECT_FALSE(first->isEditing());
    EXPECT_EQ(log, (Log{"begin 30", "end 30", "changed 30 5", "pump", "announced 30", "begin 31"}));
    EXPECT_EQ(host.focus(), second->boxWindow());
}

TEST_F(TextEditX11Test, ClosingTheFrameWhileEditingEndsTheEditAndTakesTheBoxAway) {
    focusTheHostsWindow();
    ASSERT_TRUE(clickOpens(first, 60, 30));
    const ::Window frameId = frameWindow();
    type({XK_3});
    delete frame;
    frame = nullptr;
    EXPECT_EQ(log, (Log{"begin 30", "end 30", "changed 30 3", "pump"}));
    XSync(host.display(), False);
    EXPECT_FALSE(host.hasChild(parent, frameId));
    EXPECT_EQ(host.focus(), parent);
    EXPECT_FALSE(platform::x11::connectionOpen()) << "nothing of ours is left on the server";
}
