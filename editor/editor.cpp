#include "editor/editor.h"

#include "editor/eq_view.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/views/frame.h"

namespace {

constexpr int32_t kBackgroundPicture = 128;

} // namespace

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

// The frame is stored last: until then idle, keys and parameter changes find no frame. A second
// open without a close first replaces the frame instead of leaking the window of the first.
bool Editor::open(void* parent) {
    if (frame) close();
    AEffEditor::open(parent);
    const toolkit::CRect area(0, 0, background->getWidth(), background->getHeight());
    auto* newFrame = new toolkit::CFrame(area, parent, this);
    newFrame->setBackground(background);

    auto* labels = new EQView(area);
    labels->setMouseEnabled(false);
    newFrame->addView(labels); // the frame takes over the creation reference

    frame = newFrame;
    return true;
}

// The frame is destroyed directly: its window goes and it releases every view. The background
// picture stays for the next open.
void Editor::close() {
    toolkit::CFrame* closing = frame;
    frame = nullptr;
    delete closing;
    AEffEditor::close();
}
