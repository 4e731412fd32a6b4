// An editor connection and a control listener that log, in one list and in order, everything
// a control reports: gesture brackets, value changes and modifier clicks. Each idle pump lets
// the "host" act (onPump) and redraws the frame.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolkit/controls/control.h"
#include "toolkit/views/frame.h"

namespace toolkit_tests {

using Log = std::vector<std::string>;

// What the frame asks of its editor: gesture brackets are logged, and each idle pump redraws
// the frame, recording whether the control it watches was left clean (drawn) by it.
class LoggingEditor : public toolkit::EditorConnection {
  public:
    explicit LoggingEditor(Log& log) : log(log) {}
    void pumpIdle() override {
        ++pumps;
        if (onPump) onPump();
        if (!frame) return;
        platform::dispatchPendingDestruction(frame->platformWindow()); // as the editor does
        frame->idle();
        if (watched && !watched->isDirty()) ++redrawsInPump;
    }
    void beginParameterEdit(int32_t index) override {
        log.push_back("begin " + std::to_string(index));
    }
    void endParameterEdit(int32_t index) override { log.push_back("end " + std::to_string(index)); }
    bool requestHostSize(int32_t, int32_t) override { return false; }

    Log& log;
    toolkit::CFrame* frame = nullptr;
    toolkit::CView* watched = nullptr;
    std::function<void()> onPump; // what the host does while it answers the idle request
    int pumps = 0;
    int redrawsInPump = 0;
};

class LoggingListener : public toolkit::CControlListener {
  public:
    explicit LoggingListener(Log& log) : log(log) {}
    void valueChanged(toolkit::CDrawContext*, toolkit::CControl* control) override {
        char text[64];
        std::snprintf(text, sizeof text, "changed %d %.7g", control->getTag(), control->getValue());
        log.push_back(text);
        values.push_back(control->getValue());
    }
    int32_t modifierClicked(toolkit::CDrawContext*, toolkit::CControl* control,
                            toolkit::MouseButtons buttons) override {
        log.push_back("modifier " + std::to_string(control->getTag()) + " " +
                      std::to_string(buttons));
        return consumeModifierClicks;
    }

    Log& log;
    std::vector<float> values;
    int32_t consumeModifierClicks = 0;
};

} // namespace toolkit_tests
