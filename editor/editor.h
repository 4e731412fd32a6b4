// The equaliser's editor: the background picture, kept from construction to destruction, and
// while open a frame of the picture's size in the host's window holding a gain slider, a
// frequency knob and a Q knob for each band, a value field under each of them, and the section
// labels on top. It listens to every control and moves them when a parameter changes.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <thread>

#include "editor/aeff_gui_editor.h"
#include "editor/parameter_mailbox.h"
#include "engine/tarvic_program.h"
#include "toolkit/controls/control.h"

namespace toolkit {
class CBitmap;
}

class Editor : public AEffGUIEditor, public toolkit::CControlListener {
  public:
    explicit Editor(AudioEffect* effect);
    ~Editor() override;

    bool open(void* parent) override;
    void close() override;
    // Moves the control and the value field of the parameter; nothing while closed. Called on
    // another thread than the editor's, it leaves the value for the editor's next idle.
    void setParameter(int32_t index, float value) override;
    // A value field's gesture reaches the host under its parameter's index, and encloses the
    // automate request of the text typed into it.
    void beginParameterEdit(int32_t tag) override;
    void endParameterEdit(int32_t tag) override;

    void valueChanged(toolkit::CDrawContext* context, toolkit::CControl* control) override;

    // The background picture, decoded on the first call.
    toolkit::CBitmap* getBackground();

  private:
    using ControlRow = std::array<toolkit::CControl*, kBandCount>;
    using KindRows = std::array<ControlRow, kParameterKindCount>;
    // The slider or knobs and the value fields of each kind of parameter, by band, in the order
    // of the parameter kinds. They hold no reference: the frame owns the controls.
    struct ControlLists {
        KindRows controls{};
        KindRows fields{};
    };
    class Pictures;

    void addSliders(toolkit::CFrame* target, const Pictures& pictures);
    void addKnobs(toolkit::CFrame* target, const Pictures& pictures, ParameterKind kind);
    void addFields(toolkit::CFrame* target, const Pictures& pictures, ParameterKind kind);
    // The slider or knob and the value field of a parameter, while open.
    toolkit::CControl* controlOf(int32_t index) const;
    toolkit::CControl* fieldOf(int32_t index) const;
    // On the editor's thread: the control and the value field take the value.
    void moveControls(int32_t index, float value);
    // Both false when the editor is gone meanwhile (see callHost).
    bool applyTypedText(toolkit::CControl* field);
    bool endHeldFieldEdit();
    bool takeUpdates() override;

    toolkit::CBitmap* background = nullptr; // one reference held once decoded
    std::unique_ptr<ControlLists> controls; // only while open
    // A value field ends its edit before it reports the typed text. Its end is held here and
    // reaches the host after the automate request of that text, or, when the text did not
    // change, at the next idle, gesture or close: the parameter index, or -1.
    int32_t heldFieldEnd = -1;
    // The thread that last opened the editor, the host's user-interface thread: the only one
    // that touches the frame and the controls.
    std::atomic<std::thread::id> editorThread{};
    ParameterMailbox fromOtherThreads;
};
