// The wiring between the controls and the parameters: a control's change goes to the effect,
// which tells the host and moves the control and its field back; a parameter set by the host or
// a program change moves them; a gesture reaches the host under the parameter's index.
#include "editor/control_tags.h"
#include "editor/editor.h"
#include "editor/value_text.h"
#include "host/audio_effect.h"
#include "toolkit/controls/text_edit.h"

// Before the frame handles the events of the host's idle, which may end another edit.
bool Editor::takeUpdates() {
    if (!endHeldFieldEdit()) return false;
    fromOtherThreads.takeAll([this](int32_t index, float value) { moveControls(index, value); });
    return true;
}

toolkit::CControl* Editor::controlOf(int32_t index) const {
    return controls->controls[size_t(kindOf(index))][size_t(bandOf(index))];
}

toolkit::CControl* Editor::fieldOf(int32_t index) const {
    return controls->fields[size_t(kindOf(index))][size_t(bandOf(index))];
}

// A host may set parameters on any thread, its audio thread too, while its user-interface thread
// opens, draws and closes the editor: on another thread the value is only left for the editor's
// next idle, without waiting.
void Editor::setParameter(int32_t index, float value) {
    if (!isParameterIndex(index)) return;
    if (std::this_thread::get_id() != editorThread.load(std::memory_order_relaxed)) {
        fromOtherThreads.leave(index, value);
        return;
    }
    fromOtherThreads.forget(index); // an older value left by another thread
    moveControls(index, value);
}

// Only stores the values: the frame redraws what changed at its next idle.
void Editor::moveControls(int32_t index, float value) {
    if (!frame || !controls) return;
    toolkit::CControl* control = controlOf(index);
    if (!control) return;
    control->setValue(value);
    if (toolkit::CControl* field = fieldOf(index)) field->setValue(value);
}

void Editor::beginParameterEdit(int32_t tag) {
    endHeldFieldEdit();
    AEffGUIEditor::beginParameterEdit(isFieldTag(tag) ? tag - kFieldTagOffset : tag);
}

void Editor::endParameterEdit(int32_t tag) {
    if (!isFieldTag(tag)) {
        AEffGUIEditor::endParameterEdit(tag);
        return;
    }
    endHeldFieldEdit(); // one field edit at a time; an earlier one is over
    heldFieldEnd = tag - kFieldTagOffset;
}

bool Editor::endHeldFieldEdit() {
    const int32_t index = heldFieldEnd;
    heldFieldEnd = -1;
    return index < 0 || endGesture(index);
}

// The effect applies the value, tells the host, and moves the control and its field back
// through setParameter.
void Editor::valueChanged(toolkit::CDrawContext*, toolkit::CControl* control) {
    if (!effect || !control) return;
    const int32_t tag = control->getTag();
    if (isParameterIndex(tag)) {
        const float value = control->getValue();
        if (!callHost([&](AudioEffect& e) { e.setParameterAndNotify(tag, value); })) return;
        control->setDirty(true);
    } else if (isFieldTag(tag)) {
        if (applyTypedText(control)) endHeldFieldEdit();
    }
}

// A text that stands for no value leaves the parameter alone; the redraw puts the field's
// text back.
bool Editor::applyTypedText(toolkit::CControl* control) {
    if (!control->isOfType("CTextEdit")) return true;
    auto* field = static_cast<toolkit::CTextEdit*>(control);
    char text[toolkit::kDisplayTextSize] = {};
    field->getText(text);
    const int32_t index = field->getTag() - kFieldTagOffset;
    if (const std::optional<float> value = typedToNormalised(index, text)) {
        if (!callHost([&](AudioEffect& e) { e.setParameterAndNotify(index, *value); }))
            return false;
    }
    field->setDirty(true);
    return true;
}
