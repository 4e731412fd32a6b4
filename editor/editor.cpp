#include "editor/editor.h"

#include "editor/control_tags.h"
#include "editor/editor_layout.h"
#include "editor/eq_view.h"
#include "editor/value_text.h"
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

// The handle hangs three pixels left of the track, and its travel starts one row below the
// slider's top.
const toolkit::CPoint kSliderHandleOffset(-3, 1);

const toolkit::CColor kFieldBack{90, 90, 90, 255};
const toolkit::CColor kFieldFrame{45, 45, 45, 255};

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

// Only the background's size is read here, from the picture's header, for the editor's
// rectangle; its pixels are decoded when the editor first opens (getBackground). Every effect
// creates its editor, and decoding the picture took most of an effect's creation: hosts that
// create many instances, and the fuzzer, which creates one per input. A host sees no difference
// except speed. A picture without a readable header is 0 by 0, and so is the editor then.
Editor::Editor(AudioEffect* effect) : AEffGUIEditor(effect) {
    const toolkit::CPoint size = toolkit::CBitmap::pictureSize(kBackgroundPicture);
    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<int16_t>(size.v);
    rect.right = static_cast<int16_t>(size.h);
}

// A host should close the editor first; if it does not, the window still goes before the frame
// that its events would reach.
Editor::~Editor() {
    close();
    if (background) background->release();
    background = nullptr;
}

toolkit::CBitmap* Editor::getBackground() {
    if (!background) background = new toolkit::CBitmap(kBackgroundPicture);
    return background;
}

// The views are added in drawing order, which is also the order in which Tab walks the
// controls. The frame is stored last: until then idle, keys and parameter changes find no
// frame. A second open without a close first replaces the frame instead of leaking the window
// of the first.
bool Editor::open(void* parent) {
    if (frame) close();
    AEffEditor::open(parent);
    // Values set on other threads from here on wait for the next idle; those set before are in
    // the effect, where the controls read their starting values.
    editorThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    fromOtherThreads.clear();
    toolkit::CBitmap* picture = getBackground();
    const toolkit::CRect area(0, 0, picture->getWidth(), picture->getHeight());
    toolkit::CFrame* newFrame = nullptr;
    {
        const Pictures pictures;
        newFrame = new toolkit::CFrame(area, parent, this);
        newFrame->setBackground(picture);
        controls = std::make_unique<ControlLists>();
        addSliders(newFrame, pictures);
        addFields(newFrame, pictures, ParameterKind::Gain);
        addKnobs(newFrame, pictures, ParameterKind::Frequency);
        addFields(newFrame, pictures, ParameterKind::Frequency);
        addKnobs(newFrame, pictures, ParameterKind::Q);
        addFields(newFrame, pictures, ParameterKind::Q);

        auto* labels = new EQView(area);
        labels->setMouseEnabled(false);
        newFrame->addView(labels); // the frame takes over the creation reference
    }                              // the controls hold the pictures now
    frame = newFrame;
    return true;
}

void Editor::addSliders(toolkit::CFrame* target, const Pictures& pictures) {
    const EditorLayout layout(pictures.sizes());
    for (int32_t band = 0; band < kBandCount; ++band) {
        const int32_t index = indexOf(band, ParameterKind::Gain);
        auto* slider = new toolkit::CVerticalSlider(
            layout.control(ParameterKind::Gain, band), this, index, layout.sliderMinPosition(),
            layout.sliderMaxPosition(), pictures.sliderHandle, pictures.track, toolkit::CPoint());
        controls->controls[size_t(ParameterKind::Gain)][band] = slider;
        slider->setHandleOffset(kSliderHandleOffset);
        slider->setValue(effect->getParameter(index));
        // The track is drawn over the panel through the picture's transparency.
        slider->setTransparent(true);
        target->addView(slider);
    }
}

void Editor::addKnobs(toolkit::CFrame* target, const Pictures& pictures, ParameterKind kind) {
    const EditorLayout layout(pictures.sizes());
    for (int32_t band = 0; band < kBandCount; ++band) {
        const int32_t index = indexOf(band, kind);
        auto* knob = new toolkit::CKnob(layout.control(kind, band), this, index, pictures.knobFace,
                                        pictures.knobHandle, toolkit::CPoint());
        controls->controls[size_t(kind)][band] = knob;
        knob->setValue(effect->getParameter(index));
        target->addView(knob);
    }
}

// The value fields show their parameter through a value-to-text function and take typing
// with one click.
void Editor::addFields(toolkit::CFrame* target, const Pictures& pictures, ParameterKind kind) {
    const EditorLayout layout(pictures.sizes());
    for (int32_t band = 0; band < kBandCount; ++band) {
        const int32_t index = indexOf(band, kind);
        auto* field =
            new toolkit::CTextEdit(layout.field(kind, band), this, kFieldTagOffset + index);
        controls->fields[size_t(kind)][band] = field;
        field->setFont(toolkit::kFontSmall);
        field->setFontColor(toolkit::colorWhite);
        field->setBackColor(kFieldBack);
        field->setFrameColor(kFieldFrame);
        field->setValue(effect->getParameter(index));
        field->setValueToText(valueToTextOf(kind));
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
    if (endHeldFieldEdit()) AEffGUIEditor::close();
}
