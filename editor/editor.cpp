#include "editor/editor.h"

#include "editor/editor_layout.h"
#include "editor/eq_view.h"
#include "editor/value_text.h"
#include "engine/parameter_converter.h"
#include "host/audio_effect.h"
#include "toolkit/controls/knob.h"
#include "toolkit/controls/slider.h"
#include "toolkit/controls/text_edit.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/views/frame.h"

namespace {

constexpr int32_t kBackgroundPicture = 128;
constexpr int32_t kTrackPicture = 129;
constexpr int32_t kSliderHandlePicture = 130;
constexpr int32_t kKnobFacePicture = 131;
constexpr int32_t kKnobHandlePicture = 132;

constexpr int32_t kFirstGain = 0;
constexpr int32_t kFirstQ = 10;
constexpr int32_t kFirstFrequency = 20;
// A value field's tag is its parameter's index plus this.
constexpr int32_t kFieldTagOffset = 30;

// The handle hangs three pixels left of the track, and its travel starts one row below the
// slider's top.
const toolkit::CPoint kSliderHandleOffset(-3, 1);

const toolkit::CColor kFieldBack{90, 90, 90, 255};
const toolkit::CColor kFieldFrame{45, 45, 45, 255};

bool isFieldTag(int32_t tag) {
    return tag >= kFieldTagOffset && tag < kFieldTagOffset + kParameterCount;
}

} // namespace

// The control pictures, decoded afresh by every open. Each control takes its own reference;
// the creation references go once every control holds its pictures.
class Editor::Pictures {
  public:
    Pictures()
        : track(new toolkit::CBitmap(kTrackPicture)),
          sliderHandle(new toolkit::CBitmap(kSliderHandlePicture)),
          knobFace(new toolkit::CBitmap(kKnobFacePicture)),
          knobHandle(new toolkit::CBitmap(kKnobHandlePicture)) {}
    ~Pictures() {
        for (toolkit::CBitmap* picture : {track, sliderHandle, knobFace, knobHandle})
            picture->release();
    }
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    PictureSizes sizes() const {
        return PictureSizes{track->getWidth(), track->getHeight(), sliderHandle->getHeight(),
                            knobFace->getHeight()};
    }

    toolkit::CBitmap* const track;
    toolkit::CBitmap* const sliderHandle;
    toolkit::CBitmap* const knobFace;
    toolkit::CBitmap* const knobHandle;
};

// A picture that cannot be decoded is 0 by 0, and so is the editor then.
Editor::Editor(AudioEffect* effect)
    : AEffGUIEditor(effect), background(new toolkit::CBitmap(kBackgroundPicture)) {
    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<int16_t>(background->getHeight());
    rect.right = static_cast<int16_t>(background->getWidth());
}

// A host should close the editor first; if it does not, the window still goes before the frame
// that its events would reach.
Editor::~Editor() {
    close();
    background->release();
    background = nullptr;
}

// The views are added in drawing order, which is also the order in which Tab walks the
// controls. The frame is stored last: until then idle, keys and parameter changes find no
// frame. A second open without a close first replaces the frame instead of leaking the window
// of the first.
bool Editor::open(void* parent) {
    if (frame) close();
    AEffEditor::open(parent);
    const toolkit::CRect area(0, 0, background->getWidth(), background->getHeight());
    {
        const Pictures pictures;
        auto* newFrame = new toolkit::CFrame(area, parent, this);
        newFrame->setBackground(background);
        controls = std::make_unique<ControlLists>();
        addSliders(newFrame, pictures);
        addFields(newFrame, pictures, controls->gainFields, kFirstGain);
        addKnobs(newFrame, pictures, controls->frequencyKnobs, kFirstFrequency);
        addFields(newFrame, pictures, controls->frequencyFields, kFirstFrequency);
        addKnobs(newFrame, pictures, controls->qKnobs, kFirstQ);
        addFields(newFrame, pictures, controls->qFields, kFirstQ);

        auto* labels = new EQView(area);
        labels->setMouseEnabled(false);
        newFrame->addView(labels); // the frame takes over the creation reference
        frame = newFrame;
    }
    return true;
}

void Editor::addSliders(toolkit::CFrame* target, const Pictures& pictures) {
    const EditorLayout layout(pictures.sizes());
    for (int32_t band = 0; band < kBandCount; ++band) {
        auto* slider = new toolkit::CVerticalSlider(
            layout.gainSlider(band), this, kFirstGain + band, layout.sliderMinPosition(),
            layout.sliderMaxPosition(), pictures.sliderHandle, pictures.track, toolkit::CPoint());
        controls->gainSliders[band] = slider;
        slider->setHandleOffset(kSliderHandleOffset);
        slider->setValue(effect->getParameter(kFirstGain + band));
        // The track is drawn over the panel through the picture's transparency.
        slider->setTransparent(true);
        target->addView(slider);
    }
}

void Editor::addKnobs(toolkit::CFrame* target, const Pictures& pictures, ControlRow& row,
                      int32_t firstParameter) {
    const EditorLayout layout(pictures.sizes());
    for (int32_t band = 0; band < kBandCount; ++band) {
        const toolkit::CRect size =
            firstParameter == kFirstQ ? layout.qKnob(band) : layout.frequencyKnob(band);
        auto* knob = new toolkit::CKnob(size, this, firstParameter + band, pictures.knobFace,
                                        pictures.knobHandle, toolkit::CPoint());
        row[band] = knob;
        knob->setValue(effect->getParameter(firstParameter + band));
        target->addView(knob);
    }
}

// The value fields show their parameter through a value-to-text function and take typing
// with one click.
void Editor::addFields(toolkit::CFrame* target, const Pictures& pictures, ControlRow& row,
                       int32_t firstParameter) {
    const EditorLayout layout(pictures.sizes());
    for (int32_t band = 0; band < kBandCount; ++band) {
        const int32_t index = firstParameter + band;
        toolkit::CRect size = layout.gainField(band);
        toolkit::ValueToTextFunction format = formatGain;
        if (firstParameter == kFirstFrequency) {
            size = layout.frequencyField(band);
            format = formatFrequency;
        } else if (firstParameter == kFirstQ) {
            size = layout.qField(band);
            format = formatQ;
        }
        auto* field = new toolkit::CTextEdit(size, this, kFieldTagOffset + index);
        row[band] = field;
        field->setFont(toolkit::kFontSmall);
        field->setFontColor(toolkit::colorWhite);
        field->setBackColor(kFieldBack);
        field->setFrameColor(kFieldFrame);
        field->setValue(effect->getParameter(index));
        field->setValueToText(format);
        field->setWantsFocus(true);
        target->addView(field);
    }
}

// The frame is destroyed directly: its window goes and it releases every view. The background
// picture stays for the next open.
void Editor::close() {
    controls.reset();
    toolkit::CFrame* closing = frame;
    frame = nullptr;
    delete closing; // ends a field's edit first
    AEffEditor::close();
    endHeldFieldEdit();
}

// Before the frame handles the events of the host's idle, which may end another edit.
void Editor::idle() {
    endHeldFieldEdit();
    AEffGUIEditor::idle();
}

toolkit::CControl* Editor::controlOf(int32_t index) const {
    switch (kindOf(index)) {
    case ParameterKind::Frequency:
        return controls->frequencyKnobs[bandOf(index)];
    case ParameterKind::Q:
        return controls->qKnobs[bandOf(index)];
    case ParameterKind::Gain:
        break;
    }
    return controls->gainSliders[bandOf(index)];
}

toolkit::CControl* Editor::fieldOf(int32_t index) const {
    switch (kindOf(index)) {
    case ParameterKind::Frequency:
        return controls->frequencyFields[bandOf(index)];
    case ParameterKind::Q:
        return controls->qFields[bandOf(index)];
    case ParameterKind::Gain:
        break;
    }
    return controls->gainFields[bandOf(index)];
}

// Only stores the values: the frame redraws what changed at its next idle, on the editor's
// thread, whichever thread set the parameter.
void Editor::setParameter(int32_t index, float value) {
    if (!frame || !controls || !isParameterIndex(index)) return;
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

void Editor::endHeldFieldEdit() {
    const int32_t index = heldFieldEnd;
    heldFieldEnd = -1;
    if (index >= 0) AEffGUIEditor::endParameterEdit(index);
}

// The effect applies the value, tells the host, and moves the control and its field back
// through setParameter.
void Editor::valueChanged(toolkit::CDrawContext*, toolkit::CControl* control) {
    if (!effect || !control) return;
    const int32_t tag = control->getTag();
    if (isParameterIndex(tag)) {
        effect->setParameterAndNotify(tag, control->getValue());
        control->setDirty(true);
    } else if (isFieldTag(tag)) {
        // The host may close the editor, or the whole effect, while it hears of the value.
        const std::shared_ptr<const bool> stillAlive = lifeToken();
        applyTypedText(control);
        if (*stillAlive) endHeldFieldEdit();
    }
}

// A text that stands for no value leaves the parameter alone; the redraw puts the field's
// text back.
void Editor::applyTypedText(toolkit::CControl* control) {
    if (!control->isOfType("CTextEdit")) return;
    auto* field = static_cast<toolkit::CTextEdit*>(control);
    char text[toolkit::kDisplayTextSize] = {};
    field->getText(text);
    const int32_t index = field->getTag() - kFieldTagOffset;
    if (const std::optional<float> value = typedToNormalised(index, text))
        effect->setParameterAndNotify(index, *value);
    field->setDirty(true);
}
