// The drawing shared by the Linux back ends: the platform's drawing handles as cairo image
// surfaces (premultiplied 32-bit pixels) with the state a device context keeps, and fonts found
// through fontconfig.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/drawing.h"

namespace platform {

struct Pen {
    int32_t style;
    int32_t width;
    Colour colour;
    bool drawsNothing;
};

struct Brush {
    Colour colour;
};

struct Font {
    int32_t pixelHeight;
    bool underline;
    std::string face;           // the name asked for
    std::string resolvedFamily; // the family fontconfig chose for it
    cairo_font_face_t* cairoFace;
};

// Rows bottom-up, blue-green-red-alpha; `hasAlpha` is false for plain bitmaps.
struct Image {
    int32_t width;
    int32_t height;
    bool hasAlpha;
    std::vector<uint8_t> bits;
};

struct Device {
    cairo_surface_t* surface; // one reference held; null for a device without pixels
    Pen* pen;
    Brush* brush;
    Font* font;
    Colour backgroundColour;
    Colour textColour;
    bool opaqueBackground;
    bool copyPenMode;
    bool clipped;
    Rect clip;
    uint32_t clipChanges;
    Point current;
};

namespace cairo_detail {

// A device drawing onto `surface` (which it references), with the default objects selected.
Device* createDevice(cairo_surface_t* surface);
void destroyDevice(Device* device);

// A cairo context on the device's surface with its clip applied and antialiasing off;
// null when the device has no pixels. Destroy it with cairo_destroy.
cairo_t* beginDrawing(Device* device);
void setSourceColour(cairo_t* cr, Colour colour);

Font* defaultFont();
const char* resolvedFontFamily(const Font* font);

// Selects the font into a cairo context the way every text of ours is drawn and measured.
void applyFont(cairo_t* cr, const Font* font);

// Where one line of Windows-1252 text lies in a rectangle, in whole pixels as a text cell on
// screen: aligned horizontally, centred vertically on the cell height (ascent + descent). The
// context must have the font applied.
struct TextPlacement {
    int32_t left;
    int32_t top;
    int32_t ascent;
    int32_t cellHeight;
    int32_t width;
};
TextPlacement placeText(cairo_t* cr, const char* text, const Rect& area, TextAlign align);
// The width of one line of Windows-1252 text in whole pixels, measured as placeText does.
int32_t textAdvance(cairo_t* cr, const char* text);

} // namespace cairo_detail
} // namespace platform
