// Reading back the state and pixels of cairo-backed devices.
#include "platform/cairo/inspect.h"

#include "platform/cairo/cairo_device.h"

namespace platform::inspect {

// Returns the stored 32-bit word, premultiplied ARGB as cairo keeps it; a point outside the
// surface reads as 0, the same as transparent black.
uint32_t pixel(Device* device, int32_t x, int32_t y) {
    if (!device || !device->surface) return 0;
    cairo_surface_t* surface = device->surface;
    // Flushing first makes pending cairo drawing visible in the raw pixel data.
    cairo_surface_flush(surface);
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) ||
        y >= cairo_image_surface_get_height(surface))
        return 0;
    const uint8_t* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    const uint32_t value = reinterpret_cast<const uint32_t*>(row)[x];
    // In RGB24 the top byte is unused, so alpha is forced to 0xFF to let both formats compare
    // alike.
    return format == CAIRO_FORMAT_RGB24 ? (value | 0xFF000000u) : value;
}

int32_t width(Device* device) {
    return device && device->surface ? cairo_image_surface_get_width(device->surface) : 0;
}
int32_t height(Device* device) {
    return device && device->surface ? cairo_image_surface_get_height(device->surface) : 0;
}

bool writePng(Device* device, const std::string& path) {
    if (!device || !device->surface) return false;
    return cairo_surface_write_to_png(device->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

namespace {

// Compares all four bytes separately, alpha included; e.g. with tolerance 2, 0xFF102030 and
// 0xFF122031 are close (byte differences 2, 0 and 1 under an equal alpha).
bool close(uint32_t a, uint32_t b, int32_t tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int32_t difference = int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF);
        if (difference > tolerance || -difference > tolerance) return false;
    }
    return true;
}

} // namespace

int32_t writeDifference(Device* actual, Device* expected, int32_t tolerance,
                        const std::string& path) {
    const int32_t w = width(actual), h = height(actual);
    // A size mismatch or an empty surface returns w * h + 1, more than the number of pixels in
    // actual that could differ, so the caller sees a failure count; e.g. an empty actual gives 1.
    if (w != width(expected) || h != height(expected) || w == 0 || h == 0) return w * h + 1;
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    uint8_t* data = cairo_image_surface_get_data(picture);
    const int32_t stride = cairo_image_surface_get_stride(picture);
    int32_t differing = 0;
    for (int32_t y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t a = pixel(actual, x, y);
            if (close(a, pixel(expected, x, y), tolerance)) {
                // Matching pixels are kept at a quarter of their brightness; the mask drops bits
                // shifted in from the next channel, so e.g. 0xFFC08040 becomes 0xFF302010.
                row[x] = 0xFF000000u | ((a >> 2) & 0x3F3F3F);
            } else {
                // Differing pixels stand out as opaque red.
                row[x] = 0xFFFF0000u;
                ++differing;
            }
        }
    }
    cairo_surface_mark_dirty(picture);
    // The picture is written only when something differs; a full match leaves any existing file at
    // path as it is.
    if (differing) cairo_surface_write_to_png(picture, path.c_str());
    cairo_surface_destroy(picture);
    return differing;
}

Device* readPng(const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    Device* device = cairo_detail::createDevice(surface);
    // The device took its own reference, so dropping the one from loading leaves the device as the
    // owner.
    cairo_surface_destroy(surface);
    return device;
}

Colour penColour(const Pen* pen) {
    return pen ? pen->colour : 0;
}
int32_t penWidth(const Pen* pen) {
    // A pen that draws nothing, such as nullPen, reports width 0 whatever its width field holds.
    return pen && !pen->drawsNothing ? pen->width : 0;
}
Colour brushColour(const Brush* brush) {
    return brush ? brush->colour : 0;
}
std::string fontFace(const Font* font) {
    return font ? font->face : std::string();
}
std::string fontFamily(const Font* font) {
    return cairo_detail::resolvedFontFamily(font);
}
int32_t fontPixelHeight(const Font* font) {
    return font ? font->pixelHeight : 0;
}
Colour backgroundColour(Device* device) {
    return device ? device->backgroundColour : 0;
}
Colour textColour(Device* device) {
    return device ? device->textColour : 0;
}
bool opaqueBackground(Device* device) {
    return device && device->opaqueBackground;
}
bool copyPenMode(Device* device) {
    return device && device->copyPenMode;
}
bool clipped(Device* device, Rect* clip) {
    if (!device || !device->clipped) return false;
    // The rectangle is written only when a clip is set and a destination was given.
    if (clip) *clip = device->clip;
    return true;
}
uint32_t clipChanges(Device* device) {
    return device ? device->clipChanges : 0;
}

} // namespace platform::inspect
