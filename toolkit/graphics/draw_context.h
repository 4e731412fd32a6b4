// The toolkit's only way to draw: a platform device with the drawing state views set (pen,
// brush, font, text colour, clip) and an offset added to every coordinate it receives.
#pragma once

#include <cstdint>

#include "toolkit/views/geometry.h"
#include "toolkit/views/reference_counter.h"

namespace platform {
struct Device;
struct Window;
struct Pen;
struct Brush;
struct Font;
struct InputState;
} // namespace platform

namespace toolkit {

class CFrame;

// Indices into the standard font table.
enum FontId : int32_t {
    kFontSystem = 0,
    kFontHuge,
    kFontLarge,
    kFontNormal,
    kFontSmall,
    kFontSmaller,
    kFontTiny,
    kFontSymbol,
};
constexpr int32_t kFontCount = 8;

constexpr int32_t kFaceBold = 1;
constexpr int32_t kFaceItalic = 2;
constexpr int32_t kFaceUnderline = 4;

enum TextAlign : int32_t { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };

// Button and modifier bits, as getMouseButtons answers and mouse handlers receive them.
using MouseButtons = int32_t;
constexpr MouseButtons kButtonLeft = 1;
constexpr MouseButtons kButtonMiddle = 2;
constexpr MouseButtons kButtonRight = 4;
constexpr MouseButtons kModShift = 8;
constexpr MouseButtons kModControl = 16;
constexpr MouseButtons kModAlt = 32;
constexpr MouseButtons kModExtra = 64; // set by none of the platform back ends
constexpr MouseButtons kModifierMask = 0x78;

constexpr int32_t kLineSolid = 0;
constexpr int32_t kCopyMode = 0;

struct FontTableEntry {
    const char* face;
    int32_t size;
};
extern const FontTableEntry standardFonts[kFontCount];

// The platform's buttons and modifiers as mouse handlers receive them (swapped buttons undone).
MouseButtons mouseButtonsFrom(const platform::InputState& state);

class CDrawContext : public CReferenceCounter {
  public:
    CDrawContext(CFrame* frame, platform::Device* systemContext, platform::Window* window);
    ~CDrawContext() override;

    void setFrameColor(CColor color);
    void setFillColor(CColor color);
    void setFontColor(CColor color);
    CColor getFrameColor() const { return frameColor; }
    CColor getFillColor() const { return fillColor; }
    CColor getFontColor() const { return fontColor; }

    void setLineWidth(int32_t width);
    void setLineStyle(int32_t style);
    void setDrawMode(int32_t mode);
    int32_t getLineWidth() const { return lineWidth; }

    void setClipRect(const CRect& clip);
    CRect getClipRect() const;

    void moveTo(const CPoint& point);
    void lineTo(const CPoint& point);
    void drawLines(const CPoint* points, int32_t count);
    void drawRect(const CRect& rect);
    void fillRect(const CRect& rect);

    void setFont(int32_t id, int32_t face = 0);
    int32_t getFont() const { return fontId; }
    int32_t getFontSize() const { return fontSize; }
    int32_t getFontStyle() const { return fontStyle; }
    void drawString(const char* text, const CRect& rect, bool opaque = false,
                    int32_t align = kAlignCenter);

    static MouseButtons getMouseButtons();

    platform::Device* getSystemContext() const { return systemContext; }
    platform::Window* getWindow() const { return window; }
    CFrame* getFrame() const { return frame; }

    CPoint screenOffset;
    CPoint offset;

  protected:
    platform::Device* systemContext;
    platform::Window* window;
    CFrame* frame;

    int32_t fontSize = 12;
    int32_t fontStyle = 0;
    int32_t fontId = kFontSystem;
    CColor fontColor = colorWhite;
    int32_t lineWidth = 1;
    CColor frameColor = colorWhite;
    CColor fillColor = colorBlack;
    int32_t lineStyle = kLineSolid;
    int32_t drawMode = kCopyMode;
    CRect clipRect;

    platform::Brush* brush = nullptr;
    platform::Pen* pen = nullptr;
    platform::Font* font = nullptr;
    platform::Brush* savedBrush = nullptr;
    platform::Pen* savedPen = nullptr;
    platform::Font* savedFont = nullptr;
    int32_t penStyle = 0;
    platform::Device* ownedSystemContext = nullptr;

  private:
    void buildInitialState();
    void rebuildPen();
    void applyFillColor(CColor color);
    void applyFont(int32_t id, int32_t face);
};

} // namespace toolkit
