// The host's side of an effect's editor: a top-level window of the editor's size, in a visual
// the editor can draw in, into which the effect opens its editor through the dispatcher.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "tools/host/plugin/effect_instance.h"

struct EditorSize {
    int width;
    int height;
};

// The size the effect asks for its editor; throws HostError, its message starting with
// `option`, when the effect has no editor or gives no usable size.
EditorSize editorSize(EffectInstance& effect, const std::string& option);

class HostWindow {
  public:
    // Creates and maps the window; throws HostError, its message starting with `option`, when
    // the display has no visual the editor can draw in.
    HostWindow(Display* display, EditorSize size, const std::string& option);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    Window id() const { return window; }
    EditorSize size() const { return current; }

    // The title, in UTF-8, as window managers show it.
    void setTitle(const std::string& title);
    // Gives the window a new size, which the user cannot change by hand.
    void resize(EditorSize size);
    // Whether the event is the window manager asking the window to close (WM_DELETE_WINDOW).
    bool isCloseRequest(const XEvent& event) const;
    // Whether the event says that someone else destroyed the window; from then on it is left
    // alone.
    bool wasDestroyed(const XEvent& event);

  private:
    void describeForWindowManager();

    Display* display;
    Colormap colourMap;
    Window window;
    Atom deleteWindow;
    EditorSize current;
    bool destroyed = false;
};
