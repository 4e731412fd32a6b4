// The edit box and the X selections, with another program of the tests' own at the other end:
// Control+V pastes the clipboard's text, converted to the box's Windows-1252 and cut to its
// limit, whatever the owner sends back, and a silent owner costs one bounded wait; Control+C and
// Control+X put the selection on the clipboard, which other programs get as UTF-8 or Latin-1;
// the selected text is offered as PRIMARY and a middle click pastes PRIMARY; the box gives its
// selections up when it ends, and stops answering once another program took one over.
#include <chrono>

#include "tests/platform/x11/edit_box_fixture.h"
#include "tests/platform/x11/selection_peer.h"

namespace {

using namespace edit_box_tests;
using x11_test::SelectionPeer;
using x11_test::SelectionReply;

class ClipboardTest : public EditBoxTest {
  protected:
    void SetUp() override {
        EditBoxTest::SetUp();
        log.destroyOnNotice = false;
    }
    // The peer's answers once our window has read its requests.
    std::vector<std::string> askedOf(const std::string& selection, const std::string& target) {
        const size_t before = peer.answers().size();
        peer.ask(selection, target);
        x11_test::pumpUntil(window, [&] { return peer.answers().size() > before; });
        return peer.answers();
    }
    ::Window ownerOf(const char* selection) {
        return XGetSelectionOwner(host.display(), XInternAtom(host.display(), selection, False));
    }

    SelectionPeer peer;
};

TEST_F(ClipboardTest, ControlVPastesWhatTheOwnerAnswersAsWindows1252) {
    struct Case {
        const char* what;
        std::string text; // as the peer serves it
        SelectionReply reply;
        std::string pasted; // the box's text after Control+V over "12.5"
        size_t requests;    // how many requests the peer saw
    } cases[] = {
        {"UTF-8, with what the code page lacks left out",
         "-4,5 \xE2\x82\xAC\xF0\x9D\x84\x9E\xC3\xA9\n", SelectionReply::Utf8, "-4,5 \x80\xE9", 1},
        {"malformed UTF-8 bytes left out",
         "2\xC3\x28"
         "5\xFF",
         SelectionReply::Utf8, "2(5", 1},
        {"Latin-1 when UTF-8 is refused", "25\xB0", SelectionReply::Latin1Only, "25\xB0", 2},
        {"a megabyte, cut to the box's limit", "98765", SelectionReply::Huge, "", 1},
        {"32-bit items, then Latin-1 asked", "7", SelectionReply::WrongFormat, "12.5", 2},
        {"not text", "7", SelectionReply::WrongType, "12.5", 1},
        {"a silent owner: one bounded wait", "7", SelectionReply::Never, "12.5", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        peer.own("CLIPBOARD", c.text, c.reply);
        const size_t served = peer.requestsServed();
        openBox("12.5");
        const auto start = std::chrono::steady_clock::now();
        chord(XK_Control_L, {XK_v});
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        if (c.reply == SelectionReply::Huge) {
            EXPECT_EQ(boxText().size(), 255u);
            EXPECT_EQ(boxText().substr(0, 10), "9876598765");
        } else {
            EXPECT_EQ(boxText(), c.pasted);
        }
        EXPECT_EQ(peer.requestsServed() - served, c.requests);
        type({XK_BackSpace, XK_1});
        EXPECT_EQ(boxText().back(), '1') << "the box goes on editing";
        platform::destroyEditBox(log.box);
        log.box = nullptr;
    }
}

TEST_F(ClipboardTest, ControlCAndXPutTheSelectionOnTheClipboardForOtherPrograms) {
    openBox("12.5\xB0");
    type({XK_End});
    chord(XK_Shift_L, {XK_Left, XK_Left, XK_Left});
    chord(XK_Control_L, {XK_c});
    EXPECT_EQ(boxText(), "12.5\xB0") << "Control+C does not type";
    EXPECT_EQ(ownerOf("CLIPBOARD"), platform::x11::nativeEditBox(log.box));
    EXPECT_EQ(askedOf("CLIPBOARD", "UTF8_STRING").back(), ".5\xC2\xB0");
    EXPECT_EQ(askedOf("CLIPBOARD", "STRING").back(), ".5\xB0");
    EXPECT_EQ(askedOf("CLIPBOARD", "TARGETS").back(), "TARGETS UTF8_STRING STRING TEXT");
    EXPECT_EQ(askedOf("CLIPBOARD", "image/png").back(), "<refused>");
    chord(XK_Control_L, {XK_a, XK_x});
    EXPECT_EQ(boxText(), "");
    EXPECT_EQ(askedOf("CLIPBOARD", "UTF8_STRING").back(), "12.5\xC2\xB0");
    chord(XK_Control_L, {XK_v, XK_v});
    EXPECT_EQ(boxText(), "12.5\xB0"
                         "12.5\xB0")
        << "our own clipboard pasted back";
}

TEST_F(ClipboardTest, TheSelectionIsPrimaryAndAMiddleClickPastesPrimary) {
    openBox("440");
    const ::Window box = platform::x11::nativeEditBox(log.box);
    x11_test::pumpFor(window, 20);
    EXPECT_EQ(ownerOf("PRIMARY"), box) << "the text selected as the box opens";
    type({XK_End});
    chord(XK_Shift_L, {XK_Left, XK_Left});
    EXPECT_EQ(askedOf("PRIMARY", "UTF8_STRING").back(), "40");

    peer.own("PRIMARY", "1,5", SelectionReply::Utf8);
    EXPECT_NE(ownerOf("PRIMARY"), box);
    EXPECT_EQ(askedOf("PRIMARY", "UTF8_STRING").back(), "1,5") << "the peer answers now, not us";
    // Between the "4" and the "40".
    host.movePointer(kParentX + kBoxArea.left + 1 + 6, kParentY + kBoxArea.top + 10);
    host.clickButton(2);
    x11_test::pumpFor(window, 50);
    EXPECT_EQ(boxText(), "41,540");
}

TEST_F(ClipboardTest, TheBoxGivesItsSelectionsUpWhenItEnds) {
    openBox("12.5");
    chord(XK_Control_L, {XK_c});
    const ::Window box = platform::x11::nativeEditBox(log.box);
    EXPECT_EQ(ownerOf("CLIPBOARD"), box);
    EXPECT_EQ(ownerOf("PRIMARY"), box);
    platform::destroyEditBox(log.box);
    log.box = nullptr;
    EXPECT_EQ(ownerOf("CLIPBOARD"), static_cast<::Window>(None));
    EXPECT_EQ(ownerOf("PRIMARY"), static_cast<::Window>(None));
    // A selection another program holds is left alone.
    peer.own("CLIPBOARD", "7", SelectionReply::Utf8);
    openBox("3");
    platform::destroyEditBox(log.box);
    log.box = nullptr;
    EXPECT_TRUE(peer.owns("CLIPBOARD"));
}

} // namespace
