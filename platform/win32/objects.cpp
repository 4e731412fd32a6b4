// Pens, brushes and fonts as GDI objects.
#include "platform/win32/win32.h"

#include <cstring>

namespace platform {

Pen* createPen(int32_t style, int32_t width, Colour colour) {
    LOGPEN description{};
    description.lopnStyle = static_cast<UINT>(style);
    description.lopnWidth.x = width;
    description.lopnColor = colour & 0xFFFFFF;
    return reinterpret_cast<Pen*>(CreatePenIndirect(&description));
}

Brush* createSolidBrush(Colour colour) {
    LOGBRUSH description{};
    description.lbStyle = BS_SOLID;
    description.lbColor = colour & 0xFFFFFF;
    description.lbHatch = 0;
    return reinterpret_cast<Brush*>(CreateBrushIndirect(&description));
}

// A negative height asks for the character height (the em size) rather than the cell height.
Font* createFont(const FontDescription& description) {
    if (description.pixelHeight <= 0) return nullptr;
    LOGFONTA font{};
    font.lfHeight = -description.pixelHeight;
    font.lfWeight = description.bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = description.italic ? 1 : 0;
    font.lfUnderline = description.underline ? 1 : 0;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_STRING_PRECIS;
    font.lfClipPrecision = CLIP_STROKE_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily =
        description.decorative ? (DEFAULT_PITCH | FF_DECORATIVE) : (VARIABLE_PITCH | FF_SWISS);
    if (description.face) std::strncpy(font.lfFaceName, description.face, LF_FACESIZE - 1);
    return reinterpret_cast<Font*>(CreateFontIndirectA(&font));
}

// Stock objects ignore the deletion; a null handle is refused by the system.
void destroyPen(Pen* pen) {
    if (pen) DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
}
void destroyBrush(Brush* brush) {
    if (brush) DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}
void destroyFont(Font* font) {
    if (font) DeleteObject(reinterpret_cast<HGDIOBJ>(font));
}

Pen* nullPen() {
    return reinterpret_cast<Pen*>(GetStockObject(NULL_PEN));
}

} // namespace platform
