// A host as the benchmark needs it: the built plug-in loaded with dlopen, effects created
// through its entry point, a top-level X window of a colour the editor never paints to embed
// the editor in, and a way to see from the server's side that the editor's picture is complete.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "host/effect_record.h"

class EditorHost {
  public:
    static constexpr int kWidth = 673;
    static constexpr int kHeight = 708;
    static constexpr unsigned long kUnpainted = 0xFF00FF;

    EditorHost();
    ~EditorHost();
    EditorHost(const EditorHost&) = delete;
    EditorHost& operator=(const EditorHost&) = delete;

    bool ready() const { return display_ && window_; }
    Display* display() const { return display_; }
    ::Window window() const { return window_; }

    // A new effect of the plug-in, or null.
    EffectRecord* createEffect(HostCallback callback = answerVersion);
    static intptr_t answerVersion(EffectRecord*, int32_t code, int32_t, intptr_t, void*, float);
    static intptr_t dispatch(EffectRecord* effect, int32_t opcode, intptr_t value = 0,
                             void* ptr = nullptr);

    bool openEditor(EffectRecord* effect);
    // Calls idle until the window shows the editor's picture in both far corners; answers
    // false after 100000 calls.
    bool idleUntilPainted(EffectRecord* effect);
    bool painted();
    // Fills the editor's window with the unpainted colour and lets the server ask for all of it.
    void spoilAndExpose();

  private:
    unsigned long pixel(int x, int y);

    Display* display_ = nullptr;
    ::Window window_ = 0;
};
