// An editor connection, a listener and a frame that write what reaches them from value fields
// into one log, in the order it happens: "begin 30" and "end 30" for the host's edit bracket,
// "changed 30 <text>" for the listener, "pump" for idle work and "announced 30" for the
// end-of-edit notice to the parent. Hooks let a test act from inside those calls, as a host or
// the listener might.
#pragma once

#include <functional>
#include <string>
#include <vector>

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

} // namespace toolkit_tests
