#include "toolkit/controls/param_display.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "toolkit/graphics/bitmap.h"

namespace toolkit {
namespace {

// Any of these leaves the filled box without its outline.
constexpr int32_t kStylesWithoutOutline = kStyleNoFrame | kStyleBevelIn | kStyleBevelOut;

// As "%2.2f" writes it, but with '.' as the decimal point whatever locale the host has set.
void writeTwoDecimals(float value, char* buffer) {
    const auto written = std::to_chars(buffer, buffer + kDisplayTextSize - 1,
                                       static_cast<double>(value), std::chars_format::fixed, 2);
    *(written.ec == std::errc() ? written.ptr : buffer) = '\0';
}

} // namespace

CParamDisplay::CParamDisplay(const CRect& size) : CControl(size, nullptr, 0) {}

bool CParamDisplay::isOfType(const char* className) {
    if (className && std::strcmp(className, "CParamDisplay") == 0) return true;
    return CControl::isOfType(className);
}

// A function that fills the whole buffer without a terminator still leaves a text that ends
// inside it. The default text prints a value that is not a number as "nan" and an infinite one as
// "inf"; the largest float takes 42 characters.
void CParamDisplay::formatValue(char* buffer) {
    buffer[0] = '\0';
    if (valueToTextWithData)
        valueToTextWithData(value, buffer, userData);
    else if (valueToText)
        valueToText(value, buffer);
    else
        writeTwoDecimals(value, buffer);
    buffer[kDisplayTextSize - 1] = '\0';
}

void CParamDisplay::draw(CDrawContext* context) {
    char buffer[kDisplayTextSize];
    formatValue(buffer);
    drawText(context, buffer);
}

void CParamDisplay::drawText(CDrawContext* context, const char* text, CBitmap* newBackground) {
    setDirty(false);
    if (style & kStyleNoDraw) return;
    drawBackground(context, newBackground);
    if (style & (kStyleBevelIn | kStyleBevelOut)) drawBevel(context);
    if ((style & kStyleNoText) || !text) return;
    drawClippedText(context, text);
}

// A transparent display without a picture paints no background at all.
void CParamDisplay::drawBackground(CDrawContext* context, CBitmap* newBackground) {
    CBitmap* picture = newBackground ? newBackground : background;
    if (picture) {
        if (transparent)
            picture->drawTransparent(context, size, backOffset);
        else
            picture->draw(context, size, backOffset);
        return;
    }
    if (transparent) return;
    context->setFillColor(backColor);
    context->fillRect(size);
    if (style & kStylesWithoutOutline) return;
    context->setFrameColor(frameColor);
    context->drawRect(size);
}

// Lines leave out their end pixel, so the top row stays as the fill left it: the bevel lies on
// the first column, the second row, the last column and the last row.
void CParamDisplay::drawBevel(CDrawContext* context) {
    const int32_t l = size.left, t = size.top + 1, r = size.right - 1, b = size.bottom - 1;
    const bool sunken = (style & kStyleBevelIn) != 0;
    context->setLineWidth(1);
    context->setFrameColor(sunken ? backColor : frameColor);
    context->moveTo(CPoint(l, b));
    context->lineTo(CPoint(l, t));
    context->lineTo(CPoint(r, t));
    context->setFrameColor(sunken ? frameColor : backColor);
    context->moveTo(CPoint(r, t));
    context->lineTo(CPoint(r, b));
    context->lineTo(CPoint(l, b));
}

void CParamDisplay::drawClippedText(CDrawContext* context, const char* text) {
    const CRect savedClip = context->getClipRect();
    CRect clip = size;
    context->setClipRect(clip.bound(savedClip));
    context->setFont(fontId, fontFace);
    const bool opaque = !textTransparent;
    if (style & kStyleShadowText) {
        CRect shadow = size;
        context->setFontColor(shadowColor);
        context->drawString(text, shadow.offset(1, 1), opaque, textAlign);
    }
    context->setFontColor(fontColor);
    context->drawString(text, size, opaque, textAlign);
    context->setClipRect(savedClip);
}

void CParamDisplay::setFont(FontId id) {
    if (id != fontId) setDirty(true);
    fontId = id;
}

void CParamDisplay::setFontColor(CColor color) {
    if (color != fontColor) setDirty(true);
    fontColor = color;
}

void CParamDisplay::setBackColor(CColor color) {
    if (color != backColor) setDirty(true);
    backColor = color;
}

void CParamDisplay::setFrameColor(CColor color) {
    if (color != frameColor) setDirty(true);
    frameColor = color;
}

void CParamDisplay::setShadowColor(CColor color) {
    if (color != shadowColor) setDirty(true);
    shadowColor = color;
}

void CParamDisplay::setTextAlign(TextAlign align) {
    if (align != textAlign) setDirty(true);
    textAlign = align;
}

void CParamDisplay::setValueToTextWithData(ValueToTextWithDataFunction function, void* data) {
    valueToTextWithData = function;
    userData = data;
}

void CParamDisplay::setValueToText(ValueToTextFunction function) {
    valueToText = function;
}

void CParamDisplay::setSpareField(void* pointer) {
    spareField = pointer;
}

void CParamDisplay::setStyle(int32_t newStyle) {
    if (newStyle == style) return;
    style = newStyle;
    setDirty(true);
}

void CParamDisplay::setFontFace(int32_t face) {
    if (face != fontFace) setDirty(true);
    fontFace = face;
}

// The text's background shows at the next redraw that something else asks for.
void CParamDisplay::setTextTransparent(bool state) {
    textTransparent = state;
}

} // namespace toolkit
