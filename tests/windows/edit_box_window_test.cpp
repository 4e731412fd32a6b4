// The edit box of the Win32 back end is a real EDIT control over the window: it opens with the
// text all selected and the keyboard focus, takes typed keys, reports Enter and the loss of the
// focus, may be destroyed from inside its own report without a second report, gives the focus
// back, keeps Windows-1252 text whatever the code page, and is coloured through its parent.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/windows/test_host.h"

namespace {

using platform::EditBox;
using platform::EditBoxEvent;

constexpr platform::Colour kBack = 90 | 90 << 8 | 90 << 16, kText = 0xFFFFFF;

bool ignoreEvents(void*, const platform::Event&) {
    return false;
}

class EditBoxWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host = windows_test::createHostWindow(100, 100, 300, 200);
        window = platform::createChildWindow(host, 300, 200, &ignoreEvents, nullptr);
        ASSERT_NE(nullptr, window);
        windows_test::pumpFor(30);
    }
    void TearDown() override {
        if (box) platform::destroyEditBox(box);
        platform::destroyWindow(window);
        DestroyWindow(host);
        windows_test::pumpFor(20);
    }
    // Every report ends the edit as the text field does: read the text, destroy the box.
    static void endEdit(void* owner, EditBoxEvent event) {
        auto* self = static_cast<EditBoxWindowTest*>(owner);
        self->reports.push_back(event);
        char text[256];
        platform::editBoxText(self->box, text, sizeof text);
        self->committed = text;
        platform::destroyEditBox(self->box);
        self->box = nullptr;
    }
    void open(const char* text) {
        const platform::EditBoxStyle style{platform::TextAlign::Centre, 11, "Arial", kText, kBack};
        box = platform::createEditBox(window, platform::Rect{20, 30, 120, 48}, text, style,
                                      &EditBoxWindowTest::endEdit, this);
        ASSERT_NE(nullptr, box);
        control = FindWindowExA(GetWindow(host, GW_CHILD), nullptr, "Edit", nullptr);
        ASSERT_NE(nullptr, control);
        windows_test::pumpFor(30);
    }

    HWND host = nullptr;
    platform::Window* window = nullptr;
    EditBox* box = nullptr;
    HWND control = nullptr;
    std::vector<EditBoxEvent> reports;
    std::string committed;
};

} // namespace

TEST_F(EditBoxWindowTest, OpensOverTheFieldWithItsTextSelectedAndTheFocus) {
    open("-12.5");
    RECT area;
    GetWindowRect(control, &area);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&area), 2);
    EXPECT_EQ(20, area.left);
    EXPECT_EQ(30, area.top);
    EXPECT_EQ(120, area.right);
    EXPECT_EQ(48, area.bottom);
    EXPECT_EQ(control, GetFocus());
    DWORD first = 1, last = 0;
    SendMessageA(control, EM_GETSEL, reinterpret_cast<WPARAM>(&first),
                 reinterpret_cast<LPARAM>(&last));
    EXPECT_EQ(0u, first);
    EXPECT_EQ(5u, last);
    EXPECT_EQ(255, static_cast<int>(SendMessageA(control, EM_GETLIMITTEXT, 0, 0)));
}

TEST_F(EditBoxWindowTest, TypedTextAndEnterEndTheEditOnceAndGiveTheFocusBack) {
    const HWND focusBefore = GetFocus();
    open("0.0");
    windows_test::typeText("-3.25");
    windows_test::pressKey(VK_RETURN, true);
    windows_test::pressKey(VK_RETURN, false);
    ASSERT_TRUE(windows_test::pumpUntil([&] { return !reports.empty(); }));
    windows_test::pumpFor(50);
    ASSERT_EQ(1u, reports.size()); // the focus leaving the dying box is not reported again
    EXPECT_EQ(EditBoxEvent::Enter, reports[0]);
    EXPECT_EQ("-3.25", committed);
    EXPECT_FALSE(IsWindow(control));
    EXPECT_EQ(focusBefore, GetFocus());
}

TEST_F(EditBoxWindowTest, TheFocusGoingElsewhereEndsTheEdit) {
    open("440");
    SetFocus(host);
    ASSERT_TRUE(windows_test::pumpUntil([&] { return !reports.empty(); }));
    windows_test::pumpFor(30);
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(EditBoxEvent::FocusLost, reports[0]);
    EXPECT_EQ("440", committed);
}

TEST_F(EditBoxWindowTest, TextIsWindows1252WhateverTheCodePage) {
    const char text[] = "5 \xB5s \xE9t\xE9 \x80"; // micro sign, e acute, euro sign
    open(text);
    wchar_t shown[32] = L"";
    GetWindowTextW(control, shown, 32);
    EXPECT_EQ(std::wstring(L"5 \u00B5s \u00E9t\u00E9 \u20AC"), shown);
    char back[256];
    platform::editBoxText(box, back, sizeof back);
    EXPECT_EQ(std::string(text), back);
    char small[4];
    platform::editBoxText(box, small, sizeof small);
    EXPECT_EQ(std::string("5 \xB5"), small);
}

TEST_F(EditBoxWindowTest, TheParentColoursTheBoxWithTheFieldsColours) {
    open("1");
    InvalidateRect(control, nullptr, TRUE);
    windows_test::pumpFor(50);
    const windows_test::Pixels shown = windows_test::capture(control);
    ASSERT_GT(shown.width, 10);
    // Far from the centred text, the box shows its back colour.
    EXPECT_EQ(0xFF5A5A5Au, shown.at(3, shown.height / 2));
    EXPECT_EQ(0xFF5A5A5Au, shown.at(shown.width - 4, shown.height / 2));
}
