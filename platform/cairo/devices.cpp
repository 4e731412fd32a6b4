// Devices over cairo image surfaces and the state a device context keeps.
#include "platform/cairo/cairo_device.h"

namespace platform {
namespace {

// The objects a fresh device holds, as a device context's defaults: a black one-pixel pen and
// a white brush. They are never destroyed.
Pen defaultPen{kPenSolid, 1, 0x000000, false};
Brush defaultBrush{0xFFFFFF};
// It has zero width and drawsNothing set; nullPen hands out this one shared object, and
// inspect::penWidth reports it as width 0.
Pen stockNullPen{kPenSolid, 0, 0, true};

} // namespace

namespace cairo_detail {

Device* createDevice(cairo_surface_t* surface) {
    // Value-initialised, so copyPenMode, clipped, clip, clipChanges and current start out false or
    // zero.
    auto* device = new Device{};
    // Takes its own reference, so the caller may release its own; destroyDevice drops this one.
    device->surface = surface ? cairo_surface_reference(surface) : nullptr;
    device->pen = &defaultPen;
    device->brush = &defaultBrush;
    device->font = defaultFont();
    device->backgroundColour = 0xFFFFFF;
    device->textColour = 0x000000;
    device->opaqueBackground = true;
    return device;
}

void destroyDevice(Device* device) {
    if (!device) return;
    if (device->surface) cairo_surface_destroy(device->surface);
    delete device;
}

cairo_t* beginDrawing(Device* device) {
    if (!device || !device->surface) return nullptr;
    cairo_t* cr = cairo_create(device->surface);
    // Antialiasing off keeps edges on whole pixels, so drawn shapes have hard colour boundaries.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    if (device->clipped) {
        const Rect& c = device->clip;
        // Right and bottom are exclusive: {10, 20, 30, 50} clips to a 20 by 30 area at (10, 20).
        cairo_rectangle(cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
        cairo_clip(cr);
    }
    return cr;
}

void setSourceColour(cairo_t* cr, Colour colour) {
    // Colour holds red in the low byte, then green, then blue; e.g. 0xFF8000 gives red 0, green
    // 128/255 and blue 1.
    cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         ((colour >> 16) & 0xFF) / 255.0);
}

} // namespace cairo_detail

Device* createMemoryDevice(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // A fresh bitmap is black, opaque as the screen it stands in for.
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    Device* device = cairo_detail::createDevice(surface);
    // Drops the creation reference; createDevice took its own, so the device is now the surface's
    // only holder.
    cairo_surface_destroy(surface);
    return device;
}

void destroyMemoryDevice(Device* device) {
    cairo_detail::destroyDevice(device);
}

Pen* nullPen() {
    return &stockNullPen;
}

template <typename Object> static Object* swapSelected(Object*& slot, Object* next) {
    Object* previous = slot;
    // A null object leaves the selection unchanged yet still returns it, so selecting null only
    // queries.
    if (next) slot = next;
    return previous;
}

Pen* selectPen(Device* device, Pen* pen) {
    return device ? swapSelected(device->pen, pen) : nullptr;
}
Brush* selectBrush(Device* device, Brush* brush) {
    return device ? swapSelected(device->brush, brush) : nullptr;
}
Font* selectFont(Device* device, Font* font) {
    return device ? swapSelected(device->font, font) : nullptr;
}
Pen* selectedPen(Device* device) {
    return device ? device->pen : nullptr;
}
Brush* selectedBrush(Device* device) {
    return device ? device->brush : nullptr;
}
Font* selectedFont(Device* device) {
    return device ? device->font : nullptr;
}

void setBackgroundColour(Device* device, Colour colour) {
    if (device) device->backgroundColour = colour;
}
void setTextColour(Device* device, Colour colour) {
    if (device) device->textColour = colour;
}
void setBackgroundOpaque(Device* device, bool opaque) {
    if (device) device->opaqueBackground = opaque;
}
void setCopyPenMode(Device* device) {
    // No function here sets the flag back to false.
    if (device) device->copyPenMode = true;
}
void setClip(Device* device, const Rect& area) {
    if (!device) return;
    device->clipped = true;
    // Replaces any earlier clip rather than intersecting with it.
    device->clip = area;
    // Counts every call, including one that repeats the same rectangle; inspect::clipChanges reads
    // the count.
    ++device->clipChanges;
}

} // namespace platform
