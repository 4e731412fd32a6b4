#include "editor/editor.h"

#include "editor/eq_view.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/views/frame.h"

namespace {

constexpr int32_t kBackgroundPicture = 128;

} // namespace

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

// The frame is stored last: until then idle, keys and parameter changes find no frame. A second
// open without a close first replaces the frame instead of leaking the window of the first.
bool Editor::open(void* parent) {
    if (frame) close();
    AEffEditor::open(parent);
    toolkit::CBitmap* picture = getBackground();
    const toolkit::CRect area(0, 0, picture->getWidth(), picture->getHeight());
    auto* newFrame = new toolkit::CFrame(area, parent, this);
    newFrame->setBackground(picture);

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
