// The equaliser's editor: the background picture, kept from construction to destruction, and
// while open a frame of the picture's size in the host's window with the section labels on top.
#pragma once

#include "editor/aeff_gui_editor.h"

namespace toolkit {
class CBitmap;
}

class Editor : public AEffGUIEditor {
  public:
    explicit Editor(AudioEffect* effect);
    ~Editor() override;

    bool open(void* parent) override;
    void close() override;

    // The background picture, decoded on the first call.
    toolkit::CBitmap* getBackground();

  private:
    toolkit::CBitmap* background = nullptr; // one reference held once decoded
};
