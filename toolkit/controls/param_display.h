// A control that shows its value as one line of text in a box: a filled and outlined background
// (or a picture), an optional bevel, and the text in a chosen font, colour and alignment, with an
// optional one-pixel shadow. The text comes from a value-to-text function, or the value is
// printed with two decimals. It takes no input of its own; the text edit builds on it.
#pragma once

#include "toolkit/controls/control.h"

namespace toolkit {

// Style bits. 0x0001 is set by the constructor and read by no drawing rule.
constexpr int32_t kStyleShadowText = 0x0004;
constexpr int32_t kStyleBevelIn = 0x0080;
constexpr int32_t kStyleBevelOut = 0x0100;
constexpr int32_t kStyleNoText = 0x0800;
constexpr int32_t kStyleNoDraw = 0x1000;
constexpr int32_t kStyleDoubleClickEdit = 0x2000; // read by the text edit
constexpr int32_t kStyleNoFrame = 0x4000;

// Buffers handed to the text functions hold this many bytes, terminator included.
constexpr int32_t kDisplayTextSize = 256;

using ValueToTextFunction = void (*)(float value, char* text);
using ValueToTextWithDataFunction = void (*)(float value, char* text, void* userData);

class CParamDisplay : public CControl {
  public:
    explicit CParamDisplay(const CRect& size);

    void draw(CDrawContext* context) override;
    bool isOfType(const char* className) override;

    virtual void setFont(FontId id);
    virtual void setFontColor(CColor color);
    virtual void setBackColor(CColor color);
    virtual void setFrameColor(CColor color);
    virtual void setShadowColor(CColor color);
    virtual void setTextAlign(TextAlign align);
    virtual void setValueToTextWithData(ValueToTextWithDataFunction function, void* data);
    virtual void setValueToText(ValueToTextFunction function);
    virtual void setSpareField(void* pointer);
    virtual void setStyle(int32_t newStyle);
    virtual void setFontFace(int32_t face);
    virtual void setTextTransparent(bool state);

    // The drawing shared with the text edit; `newBackground`, when given, stands in for the
    // view's background picture for this call.
    void drawText(CDrawContext* context, const char* text, CBitmap* newBackground = nullptr);

    FontId getFont() const { return fontId; }
    int32_t getFontFace() const { return fontFace; }
    CColor getFontColor() const { return fontColor; }
    CColor getBackColor() const { return backColor; }
    CColor getFrameColor() const { return frameColor; }
    CColor getShadowColor() const { return shadowColor; }
    TextAlign getTextAlign() const { return textAlign; }
    int32_t getStyle() const { return style; }
    bool getTextTransparent() const { return textTransparent; }

  protected:
    // Writes the value's text into `buffer` (kDisplayTextSize bytes), always terminated.
    void formatValue(char* buffer);

    ValueToTextFunction valueToText = nullptr;
    ValueToTextWithDataFunction valueToTextWithData = nullptr;
    void* spareField = nullptr; // stored for the owner, read by nothing
    void* userData = nullptr;
    TextAlign textAlign = kAlignCenter;
    int32_t style = 1;
    FontId fontId = kFontNormal;
    int32_t fontFace = 0;
    CColor fontColor = colorWhite;
    CColor backColor = colorBlack;
    CColor frameColor = colorBlack;
    CColor shadowColor = colorRed;
    bool textTransparent = true;

  private:
    void drawBackground(CDrawContext* context, CBitmap* newBackground);
    void drawBevel(CDrawContext* context);
    void drawClippedText(CDrawContext* context, const char* text);
};

} // namespace toolkit
