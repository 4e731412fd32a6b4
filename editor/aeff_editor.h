// The editor as the host binding sees it. The base answers every request with "not done".
#pragma once

#include "editor/editor_rect.h"
#include "toolkit/views/key_record.h"

class AudioEffect;

class AEffEditor {
  public:
    explicit AEffEditor(AudioEffect* effect) : effect(effect) {}
    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    virtual ~AEffEditor() = default;
    virtual AudioEffect* getEffect() { return effect; }
    virtual bool getRect(EditorRect** out) {
        if (out) *out = nullptr;
        return false;
    }
    virtual bool open(void* parent) {
        parentWindow = parent;
        return false;
    }
    virtual void close() { parentWindow = nullptr; }
    virtual bool isOpen() { return parentWindow != nullptr; }
    virtual void idle() {}
    virtual bool onKeyDown(KeyRecord& /*key*/) { return false; }
    virtual bool onKeyUp(KeyRecord& /*key*/) { return false; }
    virtual bool onWheel(float /*distance*/) { return false; }
    virtual bool setKnobMouseMode(int32_t /*mode*/) { return false; }

  protected:
    AudioEffect* effect;
    void* parentWindow = nullptr; // the host's window while open
};
