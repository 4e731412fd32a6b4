// One line of text in a rectangle: aligned horizontally, centred vertically on the font's cell
// height (ascent + descent), clipped to the rectangle. The text comes as Windows-1252 and
// reaches cairo as UTF-8.
#include <cmath>

#include "platform/cairo/cairo_device.h"
#include "platform/cairo/windows1252.h"

namespace platform {
namespace cairo_detail {
namespace {

// Measures by the advance, how far the pen moves after the string, rounded to a whole pixel, so
// trailing spaces count. The result depends on the font already set on `cr` by applyFont.
int32_t advanceOfUtf8(cairo_t* cr, const std::string& utf8) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, utf8.c_str(), &extents);
    return static_cast<int32_t>(std::lround(extents.x_advance));
}

// Worked case: area 10..110 across with text 40 wide gives left 40 when centred and 70 when
// right-aligned. Text wider than the area starts left of it, and drawText's clip trims it.
// Vertically, area 0..20 with a cell of 15 gives top 2, since the division truncates.
TextPlacement placeUtf8(cairo_t* cr, const std::string& utf8, const Rect& area, TextAlign align) {
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    TextPlacement at{};
    at.ascent = static_cast<int32_t>(std::lround(font.ascent));
    at.cellHeight = at.ascent + static_cast<int32_t>(std::lround(font.descent));
    at.width = advanceOfUtf8(cr, utf8);
    at.left = area.left;
    if (align == TextAlign::Centre) at.left = area.left + (area.right - area.left - at.width) / 2;
    if (align == TextAlign::Right) at.left = area.right - at.width;
    at.top = area.top + (area.bottom - area.top - at.cellHeight) / 2;
    return at;
}

} // namespace

// The size is the font's em height in pixels. Hinted metrics keep the extents that placeUtf8
// rounds close to whole pixels.
void applyFont(cairo_t* cr, const Font* font) {
    cairo_set_font_face(cr, font->cairoFace);
    cairo_set_font_size(cr, font->pixelHeight);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Converts from Windows-1252 on each call; the caller must have applied a font to `cr` first.
TextPlacement placeText(cairo_t* cr, const char* text, const Rect& area, TextAlign align) {
    return placeUtf8(cr, utf8FromWindows1252(text), area, align);
}

int32_t textAdvance(cairo_t* cr, const char* text) {
    return advanceOfUtf8(cr, utf8FromWindows1252(text));
}

} // namespace cairo_detail

void drawText(Device* device, const char* text, const Rect& area, TextAlign align) {
    if (!device || !text || !device->font) return;
    cairo_t* cr = cairo_detail::beginDrawing(device);
    if (!cr) return;
    cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
    // The clip comes first so that the background cell and the underline stay inside `area` too,
    // not only the glyphs.
    cairo_clip(cr);
    // The font must be set before placeUtf8, because the metrics it reads come from it.
    cairo_detail::applyFont(cr, device->font);
    const std::string utf8 = cairo_detail::utf8FromWindows1252(text);
    const cairo_detail::TextPlacement at = cairo_detail::placeUtf8(cr, utf8, area, align);
    // The cell is painted before the text so the glyphs land on top of it.
    if (device->opaqueBackground) {
        cairo_rectangle(cr, at.left, at.top, at.width, at.cellHeight);
        cairo_detail::setSourceColour(cr, device->backgroundColour);
        cairo_fill(cr);
    }
    cairo_detail::setSourceColour(cr, device->textColour);
    // Text origin is the baseline, `ascent` below the cell's top.
    cairo_move_to(cr, at.left, at.top + at.ascent);
    cairo_show_text(cr, utf8.c_str());
    if (device->font->underline) {
        // A pixel height of 16 gives 2; the line starts one pixel under the baseline and reuses
        // the text colour still set as the source.
        const int32_t thickness = device->font->pixelHeight / 12 + 1;
        cairo_rectangle(cr, at.left, at.top + at.ascent + 1, at.width, thickness);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
}

} // namespace platform
