// Editing a text edit: the click that opens the edit, the platform edit box laid over the field,
// and the one end of each edit, however many ways it is ended at once (Enter, the box losing the
// keyboard focus, the frame giving the focus to another view, the editor closing).
#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "toolkit/controls/text_edit.h"
#include "toolkit/views/frame.h"

namespace toolkit {
namespace {

platform::TextAlign boxAlignment(TextAlign align) {
    switch (align) {
    case kAlignLeft:
        return platform::TextAlign::Left;
    case kAlignRight:
        return platform::TextAlign::Right;
    default:
        return platform::TextAlign::Centre;
    }
}

// The box's font: the face of the field's font, never taller than the box less two pixels, and
// always of regular weight whatever face bits the field draws with (the style has no weight).
// A box too low for any text still gets a font of one pixel rather than none.
void describeFont(FontId id, int32_t boxHeight, platform::EditBoxStyle& style) {
    const FontTableEntry& entry = standardFonts[id >= 0 && id < kFontCount ? id : kFontSystem];
    style.fontFace = entry.face;
    style.fontPixelHeight = std::max(1, std::min(entry.size, boxHeight - 2));
}

} // namespace

void CTextEdit::onMouseDown(CDrawContext* context, CPoint&, MouseButtons buttons) {
    if (!isMouseEnabled()) return;
    if (buttons == -1) buttons = CDrawContext::getMouseButtons();
    if (listener && (buttons & kModifierMask) &&
        listener->modifierClicked(context, this, buttons) != 0)
        return;
    if (!(buttons & kButtonLeft)) return;
    // While this field is edited its box lies over it; there is nothing to start.
    if (!frame || frame->getFocusView() == this) return;
    if (!clickStartsEdit()) return;
    TrackingHold hold(this);
    editBracketOpen = true;
    beginEdit(); // makes this the focus view, which ends another field's edit first
    // The host may close the editor while it hears that the edit begins.
    if (!attachedToOpenFrame()) return;
    takeFocus(context);
}

// Ticks are compared with unsigned arithmetic: the tick count wraps, and half of its range is
// negative as a signed number.
bool CTextEdit::clickStartsEdit() {
    if (!(style & kStyleDoubleClickEdit)) return true;
    const uint32_t now = frame->currentTicks();
    const bool inTime = awaitingSecondClick && now - static_cast<uint32_t>(lastClickTime) <
                                                   static_cast<uint32_t>(doubleClickDelay);
    if (!inTime) {
        lastClickTime = static_cast<int32_t>(now);
        awaitingSecondClick = true;
        return false;
    }
    lastClickTime = 0;
    awaitingSecondClick = false;
    return true;
}

// The field's rectangle in the frame window: moved by the origin of every container above it,
// then by the context's offset.
CRect CTextEdit::boxArea(CDrawContext* context) {
    CRect area = size;
    for (CView* ancestor = parent; ancestor; ancestor = ancestor->getParentView()) {
        if (ancestor->notify(this, kMsgCheckIfViewContainer) != 1) continue;
        CRect origin;
        ancestor->getViewSize(origin);
        area.offset(origin.left, origin.top);
    }
    if (context) area.offset(context->offset.h, context->offset.v);
    return area;
}

// The box opens holding the keyboard focus, with the whole text selected and room for 255
// characters; its colours and font come with the style, and it reports Enter and the loss of
// the focus to editBoxEvent. There is never more than one box.
void CTextEdit::takeFocus(CDrawContext* context) {
    if (editControl || !frame) return;
    platform::Window* window = frame->platformWindow();
    if (!window) return;
    const CRect area = boxArea(context);
    platform::EditBoxStyle boxStyle{};
    boxStyle.align = boxAlignment(textAlign);
    describeFont(fontId, area.height(), boxStyle);
    boxStyle.textColour = fontColor.platformColour();
    boxStyle.backColour = backColor.platformColour();
    editControl = platform::createEditBox(
        window, platform::Rect{area.left, area.top, area.right, area.bottom}, text, boxStyle,
        &CTextEdit::editBoxEvent, this);
}

// Escape and every other key stay with the box; only these two end the edit.
void CTextEdit::editBoxEvent(void* owner, platform::EditBoxEvent) {
    if (owner) static_cast<CTextEdit*>(owner)->loseFocus(nullptr);
}

// The box and the bracket are taken before anyone is told, so a call that arrives while this
// one runs (the box's focus loss while Enter is handled, the frame clearing the focus just below,
// the host answering the end of the edit) finds nothing left to end.
void CTextEdit::loseFocus(CDrawContext* context) {
    if (!editBracketOpen && !editControl) return;
    TrackingHold hold(this);
    platform::EditBox* box = editControl;
    editControl = nullptr;
    if (editBracketOpen) {
        editBracketOpen = false;
        endEdit();
    }
    if (frame && frame->getFocusView() == this) frame->setFocusView(nullptr);
    if (!box) return;
    char before[kDisplayTextSize];
    std::memcpy(before, text, sizeof before);
    closeBox(box);
    // The host may have closed the editor while it heard that the edit ended: the field is gone.
    if (!frame) return;
    const bool changed = std::strcmp(before, text) != 0;
    if (changed) {
        tellListener(context);
        pumpIdle();
    }
    CView* announcedTo = parent ? parent : frame;
    if (announcedTo) announcedTo->notify(this, kMsgLooseFocus);
}

// Whatever the box hands back, at most 255 characters and a terminator reach `text`.
void CTextEdit::closeBox(platform::EditBox* box) {
    char typed[kDisplayTextSize] = {};
    platform::editBoxText(box, typed, sizeof typed);
    typed[kDisplayTextSize - 1] = '\0';
    platform::destroyEditBox(box);
    std::memcpy(text, typed, sizeof text);
}

// Without a context of the caller's, one from the frame, moved to the field's parent.
void CTextEdit::tellListener(CDrawContext* context) {
    if (!listener) return;
    if (context || !frame) {
        if (context) context->retain();
        listener->valueChanged(context, this);
        if (context) context->release();
        return;
    }
    CDrawContext* made = frame->createDrawContext();
    const CPoint savedOffset = made->offset;
    if (parent) {
        CRect parentSize;
        parent->getViewSize(parentSize);
        CPoint origin(0, 0);
        parent->convertToFrame(origin);
        made->offset = CPoint(parentSize.left + origin.h, parentSize.top + origin.v);
    }
    listener->valueChanged(made, this);
    made->offset = savedOffset;
    made->release();
}

} // namespace toolkit
