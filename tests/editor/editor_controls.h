// The opened editor's controls as a user reaches them: found by tag among the frame's children,
// dragged with the simulated pointer through the window's own press event, and the host's
// requests that a gesture produced.
#pragma once

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "toolkit/controls/text_edit.h"

namespace editor_tests {

// The parameters of a designed curve, normalised, by parameter index: every one differs from
// the fresh values and from the default program's.
inline std::vector<float> designedCurve() {
    std::vector<float> values;
    for (int32_t i = 0; i < 30; ++i)
        values.push_back(0.05f + 0.9f * float((i * 7) % 30) / 29.0f);
    return values;
}

class EditorControlsTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        frame = openEditor();
        platform::dispatchOnePendingPaint(platform::headless::lastCreatedWindow());
        host.requests.clear();
    }

    // The control with this tag, or null.
    toolkit::CControl* tagged(int32_t tag) {
        for (int32_t i = 0; i < frame->countViews(); ++i)
            if (auto* control = dynamic_cast<toolkit::CControl*>(frame->getView(i)))
                if (control->getTag() == tag) return control;
        return nullptr;
    }

    // The text a value field shows once the frame has redrawn what changed.
    std::string shownText(int32_t tag) {
        frame->idle();
        char text[toolkit::kDisplayTextSize] = {};
        if (auto* field = dynamic_cast<toolkit::CTextEdit*>(tagged(tag))) field->getText(text);
        return text;
    }

    // Clicks the value field with this tag, types `text` into its edit box and presses Enter.
    void typeInto(int32_t tag, const std::string& text) {
        toolkit::CRect size;
        tagged(tag)->getViewSize(size);
        toolkit::CPoint where(size.left + 5, size.top + 5);
        frame->onMouseDown(nullptr, where, toolkit::kButtonLeft);
        platform::EditBox* box = platform::headless::openEditBox();
        ASSERT_NE(box, nullptr) << "the click opened no edit box on field " << tag;
        if (!text.empty()) platform::headless::typeInto(box, text);
        platform::headless::signal(box, platform::EditBoxEvent::Enter);
    }

    // Presses the left button at `from` (frame coordinates), moves to `to` and lets go there.
    void drag(toolkit::CPoint from, toolkit::CPoint to, bool shift = false) {
        platform::InputState down{};
        down.primaryButton = true;
        down.shift = shift;
        const auto onScreen = [](toolkit::CPoint p) {
            return platform::Point{kParentOrigin.x + p.h, kParentOrigin.y + p.v};
        };
        platform::headless::scriptInput({{down, onScreen(from)},
                                         {down, onScreen(from)},
                                         {down, onScreen(to)},
                                         {down, onScreen(to)},
                                         {platform::InputState{}, onScreen(to)}});
        platform::Event press{};
        press.type = platform::EventType::ButtonPress;
        press.position = platform::Point{from.h, from.v};
        platform::headless::deliver(platform::headless::lastCreatedWindow(), press);
        platform::headless::scriptInput({});
        platform::headless::setInput(platform::InputState{});
    }

    // The codes and indices of the host's requests, idle requests left out.
    struct Request {
        int32_t code;
        int32_t index;
        float value;
        bool operator==(const Request& o) const {
            return code == o.code && index == o.index && value == o.value;
        }
    };
    std::vector<Request> gestureRequests() const {
        std::vector<Request> found;
        for (const HostRequest& r : host.requests)
            if (r.code != wire::request::kIdle)
                found.push_back(
                    {r.code, r.index, r.code == wire::request::kAutomate ? r.option : 0.0f});
        return found;
    }

    toolkit::CFrame* frame = nullptr;
};

} // namespace editor_tests
