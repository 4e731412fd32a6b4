// An editor with a window: the frame while open, the editor rectangle, the host's idle, keys and
// wheel passed to the frame, and the throttled idle pump that controls call while they track
// the mouse.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "editor/aeff_editor.h"
#include "toolkit/views/editor_connection.h"

namespace toolkit {
class CFrame;
}

// The host binding sees the first base; the frame sees the second.
class AEffGUIEditor : public AEffEditor, public toolkit::EditorConnection {
  public:
    // Registers itself as the effect's editor.
    explicit AEffGUIEditor(AudioEffect* effect);
    ~AEffGUIEditor() override;

    bool getRect(EditorRect** out) override;
    // Ends towards the host every gesture it heard begin and not end: a control whose drag the
    // close cuts short can no longer reach the host through its frame.
    void close() override;
    void idle() override;
    bool onKeyDown(KeyRecord& key) override;
    bool onKeyUp(KeyRecord& key) override;
    bool onWheel(float distance) override;
    bool setKnobMouseMode(int32_t mode) override;

    // Slot order of the appended virtual operations is part of the design; append only.
    virtual void setParameter(int32_t index, float value);
    void beginParameterEdit(int32_t index) override;
    void endParameterEdit(int32_t index) override;
    void pumpIdle() override;

    bool requestHostSize(int32_t width, int32_t height) override;

    toolkit::CFrame* getFrame() const { return frame; }

  protected:
    // Every request the editor makes of the host goes through here: gesture brackets,
    // automation, the idle request of a tracking loop, a resize. The rule, for whoever adds the
    // next one: the host may close the editor, or destroy the whole effect with it, from inside
    // its answer to any request. callHost answers whether the caller may go on: false when the
    // editor is gone, and then the caller touches nothing of it (not even `this`) and returns at
    // once. While a request is out, a request of the host's own to the editor (its idle) finds
    // the editor busy and does nothing; the next one after it does the work. The controls keep
    // to the same rule on their side: a tracking loop holds its control and ends when the
    // control is no longer in an open frame.
    bool callHost(const std::function<void(AudioEffect&)>& request);
    // The end of a gesture towards the host, through callHost; answers as it does.
    bool endGesture(int32_t index);

    // Work of the host's idle before the frame's events are handled: false when the editor is
    // gone meanwhile. The equaliser's editor takes the values other threads left here.
    virtual bool takeUpdates() { return true; }

    EditorRect rect{};                // filled by the concrete editor
    uint32_t nextIdleTime;            // tick count before which pumpIdle holds back
    toolkit::CFrame* frame = nullptr; // owned; only while open

  private:
    // Runs `work`, which may end with the editor destroyed; answers whether it still lives.
    bool survives(const std::function<void()>& work);

    // The parameters whose gesture the host heard begin and not yet end, oldest first.
    std::vector<int32_t> openGestures;
    int32_t requestsOut = 0; // callHost calls waiting for the host's answer
    // False once the editor is destroyed, for whoever waits for work that may destroy it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
