// What the frame needs from the editor that owns it, declared here so that the toolkit never
// names the editor or the host: the editor implements it and hands itself to the frame.
#pragma once

#include <cstdint>

namespace toolkit {

class EditorConnection {
  public:
    // Idle work while a control tracks the mouse: redraws, and the host's idle now and then.
    virtual void pumpIdle() = 0;
    // A user gesture on the parameter `index` begins or ends; the host hears of both.
    virtual void beginParameterEdit(int32_t index) = 0;
    virtual void endParameterEdit(int32_t index) = 0;
    // Asks the host to make its window around the editor `width` x `height`; true when it did.
    virtual bool requestHostSize(int32_t width, int32_t height) = 0;

  protected:
    ~EditorConnection() = default; // the editor is never destroyed through this interface
};

} // namespace toolkit
