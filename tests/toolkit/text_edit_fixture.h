// Two value fields in a frame of a headless window, logging as text_edit_logging.h describes.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "tests/toolkit/text_edit_logging.h"

namespace toolkit_tests {

constexpr platform::InputState kLeftButton{true, false, false, false, false, false};

class TextEditTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::headless::reset();
        platform::headless::advanceClock(1000);
        platform::headless::placeParent(&parent, platform::Point{200, 100});
        frame = new FieldFrame(toolkit::CRect(0, 0, 200, 100), &parent, &editor, log);
        window = platform::headless::lastCreatedWindow();
        first = addField(toolkit::CRect(10, 10, 70, 30), 30);
        second = addField(toolkit::CRect(100, 10, 160, 30), 31);
    }
    void TearDown() override {
        delete frame;
        platform::headless::reset();
    }

    toolkit::CTextEdit* addField(const toolkit::CRect& size, int32_t tag) {
        auto* field = new toolkit::CTextEdit(size, &listener, tag);
        field->setFont(toolkit::kFontSmall);
        frame->addView(field);
        return field;
    }
    // A press in the frame's window, at window coordinates, read with `state` held.
    void click(int32_t x, int32_t y, platform::InputState state = kLeftButton) {
        platform::headless::setInput(state);
        platform::Event press{
            platform::EventType::ButtonPress, {0, 0, 0, 0}, {x, y}, 0, 0, nullptr};
        platform::headless::deliver(window, press);
        platform::headless::setInput(platform::InputState{});
    }
    platform::EditBox* box() { return platform::headless::openEditBox(); }
    std::string boxText() {
        char text[300] = {};
        platform::editBoxText(box(), text, sizeof text);
        return text;
    }
    // Closes the frame as the editor does, from the test or from inside a hook.
    void closeFrame() {
        toolkit::CFrame* closing = frame;
        frame = nullptr;
        delete closing;
    }

    int parent = 0;
    Log log;
    FieldEditor editor{log};
    FieldListener listener{log};
    FieldFrame* frame = nullptr;
    platform::Window* window = nullptr;
    toolkit::CTextEdit* first = nullptr;
    toolkit::CTextEdit* second = nullptr;
};

} // namespace toolkit_tests
