// The edit box over a window: placement, the keyboard focus taken from the host's window and
// given back however the edit ends, keys typed with XTest (Windows-1252 characters too), Enter,
// the focus going elsewhere, and the owner destroying the box from inside its own notification.
#include "tests/platform/x11/edit_box_fixture.h"

namespace {

using namespace edit_box_tests;
using x11_test::pumpUntil;
using x11_test::TestHost;

TEST_F(EditBoxTest, OpensOverTheWindowAtItsAreaWithTheFocusAndItsBackground) {
    openBox("12.5");
    const ::Window box = platform::x11::nativeEditBox(log.box);
    EXPECT_TRUE(host.hasChild(platform::x11::nativeWindow(window), box));
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(host.display(), box, &attributes));
    EXPECT_EQ(attributes.x, kBoxArea.left);
    EXPECT_EQ(attributes.y, kBoxArea.top);
    EXPECT_EQ(attributes.width, kBoxArea.right - kBoxArea.left);
    EXPECT_EQ(attributes.height, kBoxArea.bottom - kBoxArea.top);
    EXPECT_EQ(host.focus(), box);
    EXPECT_TRUE(pumpUntil(window, [&] { return host.pixel(box, 99, 0) == x11_test::rgb(kBack); }));
    EXPECT_EQ(boxText(), "12.5");
}

// Columns of the box holding pixels of the text colour.
std::vector<int> columnsInTextColour(TestHost& host, ::Window box) {
    std::vector<int> columns;
    const int width = kBoxArea.right - kBoxArea.left;
    const int height = kBoxArea.bottom - kBoxArea.top;
    XImage* image = XGetImage(host.display(), box, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return columns;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if ((XGetPixel(image, x, y) & 0xFFFFFF) == x11_test::rgb(kText)) {
                columns.push_back(x);
                break;
            }
        }
    }
    XDestroyImage(image);
    return columns;
}

TEST_F(EditBoxTest, ShowsTheSelectedTextThenOnlyTheCaretOnceItIsErased) {
    openBox("888");
    const ::Window box = platform::x11::nativeEditBox(log.box);
    // The selection is a block of the text colour as wide as the text.
    EXPECT_TRUE(pumpUntil(window, [&] { return columnsInTextColour(host, box).size() > 10; }));
    const size_t whole = columnsInTextColour(host, box).size();
    // Part of the text selected: a block of the text colour over that part only.
    type({XK_End});
    chord(XK_Shift_L, {XK_Left});
    const std::vector<int> part = columnsInTextColour(host, box);
    EXPECT_GT(part.size(), 3u);
    EXPECT_LT(part.size() + 6, whole);
    EXPECT_GT(part.front(), 8) << "the block starts after the first two characters";
    type({XK_Home, XK_Delete, XK_Delete, XK_Delete});
    const std::vector<int> caret = columnsInTextColour(host, box);
    ASSERT_EQ(caret.size(), 1u);
    EXPECT_EQ(caret.front(), 0) << "left-aligned empty text: the caret at the left edge";
}

TEST_F(EditBoxTest, TypingReplacesTheSelectionAndEditingKeysWork) {
    openBox("12.5");
    type({XK_7, XK_4, XK_2});
    EXPECT_EQ(boxText(), "742");
    type({XK_Left, XK_BackSpace});
    EXPECT_EQ(boxText(), "72");
    type({XK_Home, XK_Delete, XK_minus, XK_End, XK_period, XK_5});
    EXPECT_EQ(boxText(), "-2.5");
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(EditBoxTest, EnterEndsTheEditWithTheTypedText) {
    openBox("100");
    type({XK_3, XK_Return});
    ASSERT_TRUE(pumpUntil(window, [&] { return !log.entries.empty(); }));
    EXPECT_EQ(log.entries, std::vector<std::string>{"enter"});
    EXPECT_EQ(log.textAtNotice, "3");
    x11_test::pumpFor(window, 50);
    EXPECT_EQ(log.entries.size(), 1u) << "a destroyed box reports nothing more";
}

TEST_F(EditBoxTest, AClickElsewhereInTheWindowEndsTheEditBeforeThePressArrives) {
    openBox("100");
    host.movePointer(kParentX + 200, kParentY + 150);
    host.clickButton(1);
    ASSERT_TRUE(pumpUntil(window, [&] { return log.entries.size() == 2; }));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"focus lost", "press"}));
}

TEST_F(EditBoxTest, ClickInsideTheBoxKeepsTheEditAndPlacesTheCaret) {
    openBox("4567");
    host.movePointer(kParentX + kBoxArea.left + 1, kParentY + kBoxArea.top + 10);
    host.clickButton(1);
    type({XK_1});
    EXPECT_EQ(boxText(), "14567");
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(EditBoxTest, FocusTakenByAnotherWindowIsReportedOnce) {
    log.destroyOnNotice = false;
    openBox("100");
    x11_test::pumpFor(window, 20);
    XSetInputFocus(host.display(), parent, RevertToParent, CurrentTime);
    XSync(host.display(), False);
    ASSERT_TRUE(pumpUntil(window, [&] { return !log.entries.empty(); }));
    XSetInputFocus(host.display(), PointerRoot, RevertToParent, CurrentTime);
    XSync(host.display(), False);
    x11_test::pumpFor(window, 50);
    EXPECT_EQ(log.entries, std::vector<std::string>{"focus lost"});
}

// Hosts bind plain keys to shortcuts of their own, and keys go to the window holding the focus:
// the box takes it from the host's window, and gives it back however the edit ends.
TEST_F(EditBoxTest, TakesTheFocusFromTheHostsWindowAndGivesItBackWhenTheEditEnds) {
    enum class End { Enter, ClickElsewhere, Destroyed };
    for (const End end : {End::Enter, End::ClickElsewhere, End::Destroyed}) {
        SCOPED_TRACE(static_cast<int>(end));
        XSetInputFocus(host.display(), parent, RevertToParent, CurrentTime);
        XSync(host.display(), False);
        log = Log{};
        openBox("100");
        EXPECT_EQ(host.focus(), platform::x11::nativeEditBox(log.box));
        type({XK_4, XK_2});
        EXPECT_EQ(boxText(), "42") << "the keys reached the box, not the host's window";
        switch (end) {
        case End::Enter:
            type({XK_Return});
            break;
        case End::ClickElsewhere:
            host.movePointer(kParentX + 200, kParentY + 150);
            host.clickButton(1);
            x11_test::pumpFor(window, 30);
            break;
        case End::Destroyed: // the editor closes while editing
            platform::destroyEditBox(log.box);
            log.box = nullptr;
            break;
        }
        ASSERT_EQ(log.box, nullptr) << "the edit ended";
        EXPECT_EQ(host.focus(), parent);
    }
}

TEST_F(EditBoxTest, FocusGivenElsewhereMeanwhileStaysThere) {
    const ::Window elsewhere = host.createParent(500, 400, 50, 50);
    XSetInputFocus(host.display(), parent, RevertToParent, CurrentTime);
    openBox("100");
    XSetInputFocus(host.display(), elsewhere, RevertToParent, CurrentTime);
    XSync(host.display(), False);
    ASSERT_TRUE(pumpUntil(window, [&] { return log.box == nullptr; })) << "focus lost ends it";
    EXPECT_EQ(host.focus(), elsewhere);
}

// The box's text is Windows-1252, one byte a character, in and out and as typed.
TEST_F(EditBoxTest, KeepsAndTypesWindows1252Characters) {
    const auto selectionWidth = [&](const char* text) {
        openBox(text);
        const ::Window box = platform::x11::nativeEditBox(log.box);
        pumpUntil(window, [&] { return !columnsInTextColour(host, box).empty(); });
        return columnsInTextColour(host, box).size();
    };
    const size_t plain = selectionWidth("25");
    platform::destroyEditBox(log.box);
    // The selection block is as wide as the text, the degree sign included.
    EXPECT_GT(selectionWidth("25\xB0"), plain);
    EXPECT_EQ(boxText(), "25\xB0");
    type({XK_End});
    for (KeySym symbol : {XK_degree, XK_space, XK_mu, XK_eacute, XK_EuroSign})
        host.typeSymbol(symbol);
    x11_test::pumpFor(window, 30);
    EXPECT_EQ(boxText(), "25\xB0\xB0 \xB5\xE9\x80");
}

TEST_F(EditBoxTest, TextIsCutTo255CharactersAndCopiedWithinTheBuffer) {
    const std::string longText(300, '9');
    openBox(longText.c_str());
    EXPECT_EQ(boxText(), std::string(255, '9'));
    char small[4];
    platform::editBoxText(log.box, small, sizeof small);
    EXPECT_STREQ(small, "999");
}

} // namespace
