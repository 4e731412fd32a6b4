// One line of text in a rectangle: aligned horizontally, centred vertically on the font's cell
// height (ascent + descent), clipped to the rectangle.
#include <cmath>

#include "platform/linux/cairo_device.h"

namespace platform {
namespace {

// The font size is the font's pixel height. Hinted metrics round the extents read in drawText to
// whole device units.
void applyFont(cairo_t* cr, const Font* font) {
    cairo_set_font_face(cr, font->cairoFace);
    cairo_set_font_size(cr, font->pixelHeight);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Integer halves: with area 10..110 and text 40 wide, Centre gives 40 and Right gives 70. Text
// wider than the area starts left of it and is clipped.
int32_t alignedLeft(const Rect& area, int32_t textWidth, TextAlign align) {
    switch (align) {
    case TextAlign::Centre:
        return area.left + (area.right - area.left - textWidth) / 2;
    case TextAlign::Right:
        return area.right - textWidth;
    case TextAlign::Left:
        break;
    }
    return area.left;
}

} // namespace

void drawText(Device* device, const char* text, const Rect& area, TextAlign align) {
    if (!device || !text || !device->font) return;
    cairo_t* cr = linux_detail::beginDrawing(device);
    if (!cr) return;
    // This clip keeps both the background fill and the glyphs inside the area.
    cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
    cairo_clip(cr);
    applyFont(cr, device->font);

    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    // Whole pixels, as a text cell on screen: the cell height and the advance are rounded.
    const int32_t ascent = static_cast<int32_t>(std::lround(font.ascent));
    const int32_t cellHeight = ascent + static_cast<int32_t>(std::lround(font.descent));
    const int32_t textWidth = static_cast<int32_t>(std::lround(extents.x_advance));
    const int32_t left = alignedLeft(area, textWidth, align);
    // With a 0..20 area, ascent 12 and descent 4, the cell is 16 high, its top is at 2 and the
    // baseline is at 14.
    const int32_t top = area.top + (area.bottom - area.top - cellHeight) / 2;

    // Only the text's own cell is filled, not the whole area.
    if (device->opaqueBackground) {
        cairo_rectangle(cr, left, top, textWidth, cellHeight);
        linux_detail::setSourceColour(cr, device->backgroundColour);
        cairo_fill(cr);
    }
    linux_detail::setSourceColour(cr, device->textColour);
    cairo_move_to(cr, left, top + ascent);
    cairo_show_text(cr, text);
    if (device->font->underline) {
        // A 24-pixel font gives 3 pixels and an 11-pixel font gives 1; the line starts one pixel
        // below the baseline.
        const int32_t thickness = device->font->pixelHeight / 12 + 1;
        cairo_rectangle(cr, left, top + ascent + 1, textWidth, thickness);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
}

} // namespace platform
