// An editor with a window: the frame while open, the editor rectangle, the host's idle, keys and
// wheel passed to the frame, and the throttled idle pump that controls call while they track
// the mouse.
#pragma once

#include <cstdint>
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
    // False once the editor is destroyed; see `alive`.
    std::shared_ptr<const bool> lifeToken() const { return alive; }

    EditorRect rect{};                // filled by the concrete editor
    uint32_t nextIdleTime;            // tick count before which pumpIdle holds back
    bool inPumpIdle = false;          // while pumpIdle waits for the host's idle request
    toolkit::CFrame* frame = nullptr; // owned; only while open

  private:
    // The parameters whose gesture the host heard begin and not yet end, oldest first.
    std::vector<int32_t> openGestures;
    // Set while the idle pump redraws: presses that arrive then wait for the host's idle.
    bool holdingEventsBack = false;
    // False once the editor is destroyed. A host may close the editor, or the whole effect,
    // from inside its answer to a request the editor sends (the idle request a tracking loop
    // sends, say): whoever sent it checks this before touching the editor again.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
