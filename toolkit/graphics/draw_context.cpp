// Construction, destruction and the drawing state of a draw context. Every setter that compares
// skips the platform when the stored value is the same, so the platform objects of a context
// change only when its state really does.
#include "toolkit/graphics/draw_context.h"

#include "platform/platform.h"
#include "toolkit/views/frame.h"

namespace toolkit {

// Indexed by FontId; the size is used as the font's pixel height, and setFont maps any id outside
// 0 .. kFontCount - 1 to kFontSystem before indexing.
const FontTableEntry standardFonts[kFontCount] = {
    {"Arial", 12}, {"Arial", 18}, {"Arial", 14}, {"Arial", 12},
    {"Arial", 11}, {"Arial", 10}, {"Arial", 9},  {"Symbol", 13},
};

// With no frame the clip starts as 0, 0, 1000, 1000. The brush, pen and font found selected in the
// device are saved here and put back by the destructor.
CDrawContext::CDrawContext(CFrame* frame, platform::Device* systemContext, platform::Window* window)
    : systemContext(systemContext), window(window), frame(frame) {
    if (frame)
        frame->getViewSize(clipRect);
    else
        clipRect = CRect(0, 0, 1000, 1000);

    // Given only a window, the context borrows the window's device and, through
    // ownedSystemContext, releases it on destruction.
    if (!systemContext && window) {
        this->systemContext = platform::getWindowDevice(window);
        ownedSystemContext = this->systemContext;
    }
    if (this->systemContext) {
        savedBrush = platform::selectedBrush(this->systemContext);
        savedPen = platform::selectedPen(this->systemContext);
        savedFont = platform::selectedFont(this->systemContext);
        // Text is drawn without filling behind it until drawString asks for opaque.
        platform::setBackgroundOpaque(this->systemContext, false);
    }
    if (window) {
        const platform::Rect screen = platform::windowScreenRect(window);
        screenOffset = CPoint(screen.left, screen.top);
    }
    buildInitialState();
}

// The fields already hold the initial values, so the setters would skip them: the objects are
// built directly, exactly as the setters build them.
void CDrawContext::buildInitialState() {
    frameColor = colorWhite;
    lineStyle = kLineSolid;
    penStyle = platform::kPenSolid;
    lineWidth = 1;
    rebuildPen();
    applyFillColor(colorBlack);
    // setFontColor has no equality check, so it can be called directly.
    setFontColor(colorWhite);
    applyFont(kFontSystem, 0);
    drawMode = kCopyMode;
    platform::setCopyPenMode(systemContext);
}

// The saved objects go back in first, so none of the pen, brush or font destroyed below is still
// selected in the device; an owned device is released last.
CDrawContext::~CDrawContext() {
    if (savedBrush) platform::selectBrush(systemContext, savedBrush);
    if (savedPen) platform::selectPen(systemContext, savedPen);
    if (savedFont) platform::selectFont(systemContext, savedFont);
    if (brush) platform::destroyBrush(brush);
    if (pen) platform::destroyPen(pen);
    if (font) platform::destroyFont(font);
    if (ownedSystemContext) platform::releaseWindowDevice(window, ownedSystemContext);
}

// Pen colour, width and style all live in one platform pen, so each of the three setters rebuilds
// it whole; the new pen is selected before the old one is destroyed.
void CDrawContext::rebuildPen() {
    platform::Pen* next = platform::createPen(penStyle, lineWidth, frameColor.platformColour());
    platform::selectPen(systemContext, next);
    if (pen) platform::destroyPen(pen);
    pen = next;
}

void CDrawContext::setFrameColor(CColor color) {
    if (color == frameColor) return;
    frameColor = color;
    rebuildPen();
}

void CDrawContext::setLineWidth(int32_t width) {
    if (width == lineWidth) return;
    lineWidth = width;
    rebuildPen();
}

void CDrawContext::setLineStyle(int32_t style) {
    if (style == lineStyle) return;
    lineStyle = style;
    penStyle = platform::kPenSolid; // the only style there is
    rebuildPen();
}

void CDrawContext::setFillColor(CColor color) {
    if (color == fillColor) return;
    applyFillColor(color);
}

// fillColor and the device's background colour change even when the brush is refused.
void CDrawContext::applyFillColor(CColor color) {
    fillColor = color;
    platform::setBackgroundColour(systemContext, color.platformColour());
    platform::Brush* next = platform::createSolidBrush(color.platformColour());
    if (!next) return; // refused: the old brush stays selected
    platform::selectBrush(systemContext, next);
    if (brush) platform::destroyBrush(brush);
    brush = next;
}

// No equality check: every call reaches the platform.
void CDrawContext::setFontColor(CColor color) {
    fontColor = color;
    platform::setTextColour(systemContext, color.platformColour());
}

void CDrawContext::setDrawMode(int32_t mode) {
    if (mode == drawMode) return;
    drawMode = mode;
    platform::setCopyPenMode(systemContext);
}

// The clip is kept with the offset added. Example: offset (10, 5) and clip (0, 0, 20, 20) store
// (10, 5, 30, 25); getClipRect subtracts the offset again and gives back (0, 0, 20, 20).
void CDrawContext::setClipRect(const CRect& clip) {
    CRect moved = clip;
    moved.offset(offset.h, offset.v);
    if (moved == clipRect) return;
    clipRect = moved;
    platform::setClip(systemContext,
                      platform::Rect{moved.left, moved.top, moved.right, moved.bottom});
}

CRect CDrawContext::getClipRect() const {
    CRect clip = clipRect;
    return clip.offset(-offset.h, -offset.v);
}

// An id outside the table falls back to the system font; an equal id and face with the same table
// size change nothing.
void CDrawContext::setFont(int32_t id, int32_t face) {
    if (id < 0 || id >= kFontCount) id = kFontSystem;
    if (id == fontId && standardFonts[id].size == fontSize && face == fontStyle) return;
    applyFont(id, face);
}

void CDrawContext::applyFont(int32_t id, int32_t face) {
    fontStyle = face;
    fontId = id;
    fontSize = standardFonts[id].size;
    platform::FontDescription description{};
    description.pixelHeight = fontSize;
    // The system font is always bold.
    description.bold = (face & kFaceBold) != 0 || id == kFontSystem;
    description.italic = (face & kFaceItalic) != 0;
    description.underline = (face & kFaceUnderline) != 0;
    // Only the Symbol entry is marked decorative.
    description.decorative = id == kFontSymbol;
    description.face = standardFonts[id].face;
    platform::Font* next = platform::createFont(description);
    platform::selectFont(systemContext, next);
    if (font) platform::destroyFont(font);
    font = next;
}

} // namespace toolkit
