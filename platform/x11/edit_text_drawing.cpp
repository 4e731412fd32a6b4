// Drawing an edit box's text with the platform's drawing, and finding where its characters lie.
// The text is placed exactly as drawText places it, so the selection and caret line up with it.
#include <cmath>

#include "platform/cairo/cairo_device.h"
#include "platform/x11/edit_text_drawing.h"

namespace platform::x11_detail {
namespace {

using Placement = cairo_detail::TextPlacement;

// Measures with the same font set-up and placement as drawText.
class Measure {
  public:
    // The 1x1 image surface only carries a cairo context with the font applied; measuring needs no
    // pixels.
    explicit Measure(Font* font) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cr_ = cairo_create(surface_);
        cairo_detail::applyFont(cr_, font);
    }
    ~Measure() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    // Copying is refused because two copies would each destroy the same context and surface.
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    int32_t advance(const std::string& text) const {
        return cairo_detail::textAdvance(cr_, text.c_str());
    }
    Placement place(const std::string& text, const Rect& area, TextAlign align) const {
        return cairo_detail::placeText(cr_, text.c_str(), area, align);
    }

  private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Measuring and drawing both go through this fallback, so a null font gives the same default font
// to both and the columns still match the pixels.
Font* usable(Font* font) {
    return font ? font : cairo_detail::defaultFont();
}

void fill(Device* device, const Rect& area, Colour colour) {
    Brush* brush = createSolidBrush(colour);
    fillRect(device, area, brush);
    destroyBrush(brush);
}

// A vertical line one cell high from the placement's top; the device's previous pen is put back
// afterwards.
void drawCaret(Device* device, int32_t x, const Placement& at, Colour colour) {
    Pen* pen = createPen(kPenSolid, 1, colour);
    Pen* previous = selectPen(device, pen);
    moveTo(device, Point{x, at.top});
    lineTo(device, Point{x, at.top + at.cellHeight});
    selectPen(device, previous);
    destroyPen(pen);
}

} // namespace

// Zero for a missing device or surface, which makes boxArea an empty rectangle.
int32_t deviceWidth(Device* device) {
    return device && device->surface ? cairo_image_surface_get_width(device->surface) : 0;
}
int32_t deviceHeight(Device* device) {
    return device && device->surface ? cairo_image_surface_get_height(device->surface) : 0;
}

// The selection is a block of the text colour with its characters drawn again over it, clipped
// to it, in the background colour.
void drawEditText(Device* device, const Rect& area, const EditText& text, const EditBoxStyle& style,
                  Font* font, bool focused) {
    const Measure measure(usable(font));
    const std::string& content = text.content();
    // The text's left edge comes from the same placement drawText uses; columnOf then adds the
    // advance of the prefix. For example, at.left 4 and a prefix "ab" 14 pixels wide put index 2
    // at column 18.
    const Placement at = measure.place(content, area, style.align);
    fill(device, area, style.backColour);
    Font* previous = selectFont(device, usable(font));
    // A transparent text background keeps drawText from painting its cells over the fill just
    // made.
    setBackgroundOpaque(device, false);
    setTextColour(device, style.textColour);
    drawText(device, content.c_str(), area, style.align);
    const auto columnOf = [&](size_t index) {
        return at.left + measure.advance(content.substr(0, index));
    };
    if (text.hasSelection()) {
        const Rect selected{columnOf(text.selectionStart()), at.top, columnOf(text.selectionEnd()),
                            at.top + at.cellHeight};
        fill(device, selected, style.textColour);
        // Clipping to the block makes the second drawText recolour only the selected characters;
        // the clip then goes back to the whole area.
        setClip(device, selected);
        setTextColour(device, style.backColour);
        drawText(device, content.c_str(), area, style.align);
        setClip(device, area);
    } else if (focused) {
        drawCaret(device, columnOf(text.caret()), at, style.textColour);
    }
    selectFont(device, previous);
}

size_t caretIndexAt(const EditText& text, const Rect& area, const EditBoxStyle& style, Font* font,
                    int32_t x) {
    const Measure measure(usable(font));
    const std::string& content = text.content();
    const Placement at = measure.place(content, area, style.align);
    size_t nearest = 0;
    int32_t nearestDistance = INT32_MAX;
    // All content.size() + 1 caret positions are tried, the one after the last character included,
    // each by measuring its prefix. The strict comparison keeps the earlier index on a tie. For
    // example, at x = 10 with columns 4 and 11, the distances are 6 and 1, so index 1 is chosen.
    for (size_t index = 0; index <= content.size(); ++index) {
        const int32_t distance = std::abs(at.left + measure.advance(content.substr(0, index)) - x);
        if (distance < nearestDistance) {
            nearest = index;
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace platform::x11_detail
