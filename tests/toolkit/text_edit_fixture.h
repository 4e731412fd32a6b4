// Two value fields in a frame of a headless window, with an editor connection, a listener and a
// frame that write what reaches them into one log, in the order it happens: "begin 30" and
// "end 30" for the host's edit bracket, "changed 30 <text>" for the listener, "pump" for idle
// work and "announced 30" for the end-of-edit notice to the parent. Hooks let a test act from
// inside those calls, as a host or the listener might.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "toolkit/controls/text_edit.h"
#include "toolkit/views/frame.h"

namespace toolkit_tests {

using Log = std::vector<std::string>;

inline std::string textOf(toolkit::CControl* control) {
    char text[toolkit::kDisplayTextSize];
    static_cast<toolkit::CTextEdit*>(control)->getText(text);
    return text;
}

class FieldEditor : public toolkit::EditorConnection {
  public:
    explicit FieldEditor(Log& log) : log(log) {}
    void pumpIdle() override { log.push_back("pump"); }
    void beginParameterEdit(int32_t index) override {
        log.push_back("begin " + std::to_string(index));
        if (onBegin) onBegin();
    }
    void endParameterEdit(int32_t index) override {
        log.push_back("end " + std::to_string(index));
        if (onEnd) onEnd();
    }
    bool requestHostSize(int32_t, int32_t) override { return false; }

    std::function<void()> onBegin, onEnd;

  private:
    Log& log;
};

class FieldListener : public toolkit::CControlListener {
  public:
    explicit FieldListener(Log& log) : log(log) {}
    void valueChanged(toolkit::CDrawContext* context, toolkit::CControl* control) override {
        log.push_back("changed " + std::to_string(control->getTag()) + " " + textOf(control));
        lastContext = context;
        lastOffset = context ? context->offset : toolkit::CPoint(-1, -1);
        if (onChanged) onChanged(control);
    }
    int32_t modifierClicked(toolkit::CDrawContext*, toolkit::CControl*,
                            toolkit::MouseButtons buttons) override {
        log.push_back("modifier " + std::to_string(buttons));
        return modifierAnswer;
    }

    std::function<void(toolkit::CControl*)> onChanged;
    toolkit::CDrawContext* lastContext = nullptr;
    toolkit::CPoint lastOffset;
    int32_t modifierAnswer = 0;

  private:
    Log& log;
};

class FieldFrame : public toolkit::CFrame {
  public:
    FieldFrame(const toolkit::CRect& size, void* parent, toolkit::EditorConnection* editor,
               Log& log)
        : CFrame(size, parent, editor), log(log) {}
    int32_t notify(toolkit::CView* sender, const char* message) override {
        if (message == toolkit::kMsgLooseFocus)
            log.push_back("announced " +
                          std::to_string(static_cast<toolkit::CControl*>(sender)->getTag()));
        return CFrame::notify(sender, message);
    }

  private:
    Log& log;
};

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
