// An edit box over a window of ours in a stand-in host's window, for the X11 edit box's tests:
// the box's notifications logged, keys typed with XTest, the box's text read back.
#pragma once

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/x11/x11.h"
#include "tests/platform/x11/test_host.h"

namespace edit_box_tests {

using x11_test::pumpUntil;
using x11_test::TestHost;

constexpr int kParentX = 100;
constexpr int kParentY = 80;
constexpr platform::Rect kBoxArea{20, 30, 120, 50};
constexpr platform::Colour kBack = 0x5A5A5A;
constexpr platform::Colour kText = 0xFFFFFF;

// What the window and its box report, in order; the box is destroyed on its first
// notification when `destroyOnNotice` is set, as the editor's text fields do.
struct Log {
    std::vector<std::string> entries;
    platform::EditBox* box = nullptr;
    bool destroyOnNotice = true;
    std::string textAtNotice;

    static bool window(void* owner, const platform::Event& event) {
        if (event.type == platform::EventType::ButtonPress) {
            static_cast<Log*>(owner)->entries.push_back("press");
        }
        return false;
    }
    static void box_(void* owner, platform::EditBoxEvent event) {
        auto* log = static_cast<Log*>(owner);
        log->entries.push_back(event == platform::EditBoxEvent::Enter ? "enter" : "focus lost");
        char text[256];
        platform::editBoxText(log->box, text, sizeof text);
        log->textAtNotice = text;
        if (log->destroyOnNotice) {
            platform::destroyEditBox(log->box);
            log->box = nullptr;
        }
    }
};

class EditBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = platform::createChildWindow(TestHost::handle(parent), 300, 200, Log::window, &log);
        ASSERT_NE(window, nullptr);
        x11_test::pumpFor(window, 30);
    }
    void TearDown() override {
        platform::destroyEditBox(log.box);
        platform::destroyWindow(window);
    }
    void openBox(const char* text) {
        const platform::EditBoxStyle style{platform::TextAlign::Left, 11, "Arial", kText, kBack};
        log.box = platform::createEditBox(window, kBoxArea, text, style, Log::box_, &log);
        ASSERT_NE(log.box, nullptr);
        platform::dispatchPendingEvents(window); // the box is on the server
    }
    std::string boxText() {
        char text[256];
        platform::editBoxText(log.box, text, sizeof text);
        return text;
    }
    void type(std::initializer_list<KeySym> keys) {
        for (KeySym key : keys)
            host.typeKey(key);
        x11_test::pumpFor(window, 30);
    }
    // The keys typed with `modifier` (a modifier key such as XK_Control_L) held.
    void chord(KeySym modifier, std::initializer_list<KeySym> keys) {
        host.pressKey(modifier);
        for (KeySym key : keys)
            host.typeKey(key);
        host.releaseKey(modifier);
        x11_test::pumpFor(window, 30);
    }

    TestHost host;
    ::Window parent = host.createParent(kParentX, kParentY, 300, 200);
    platform::Window* window = nullptr;
    Log log;
};

} // namespace edit_box_tests
