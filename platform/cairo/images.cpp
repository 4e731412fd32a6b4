// Images (bottom-up blue-green-red-alpha rows) and the copies between devices and images.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/cairo/cairo_device.h"

namespace platform {
namespace {

// The pixels of `image` under `area` from `origin`, top-down, in a surface of its own: cairo
// surfaces cannot run bottom-up. Parts beyond the image stay transparent black.
cairo_surface_t* sourceRegion(const Image* image, int32_t width, int32_t height, Point origin,
                              cairo_format_t format) {
    cairo_surface_t* region = cairo_image_surface_create(format, width, height);
    if (cairo_surface_status(region) != CAIRO_STATUS_SUCCESS) return region;
    uint8_t* data = cairo_image_surface_get_data(region);
    const int32_t stride = cairo_image_surface_get_stride(region);
    const int32_t rowBytes = imageRowBytes(image);
    std::memset(data, 0, static_cast<size_t>(stride) * height);
    for (int32_t row = 0; row < height; ++row) {
        const int32_t y = origin.y + row;
        if (y < 0 || y >= image->height) continue;
        const int32_t firstColumn = origin.x < 0 ? -origin.x : 0;
        const int32_t endColumn = std::min(width, image->width - origin.x);
        if (endColumn <= firstColumn) continue;
        const uint8_t* from = image->bits.data() +
                              static_cast<size_t>(image->height - 1 - y) * rowBytes +
                              static_cast<size_t>(origin.x + firstColumn) * 4;
        std::memcpy(data + static_cast<size_t>(row) * stride + firstColumn * 4, from,
                    static_cast<size_t>(endColumn - firstColumn) * 4);
    }
    cairo_surface_mark_dirty(region);
    return region;
}

int32_t width(const Rect& r) {
    return r.right - r.left;
}
int32_t height(const Rect& r) {
    return r.bottom - r.top;
}

// Paints `source` (placed at area's top-left) into `area` of the device.
void paintInto(Device* device, const Rect& area, cairo_surface_t* source, cairo_operator_t op,
               double alpha) {
    cairo_t* cr = cairo_detail::beginDrawing(device);
    if (!cr) return;
    cairo_rectangle(cr, area.left, area.top, width(area), height(area));
    cairo_clip(cr);
    cairo_set_operator(cr, op);
    cairo_set_source_surface(cr, source, area.left, area.top);
    cairo_paint_with_alpha(cr, alpha);
    cairo_destroy(cr);
}

bool drawable(Device* device, const Rect& area, const Image* image) {
    return device && device->surface && image && width(area) > 0 && height(area) > 0;
}

// A blend or a colour-keyed copy whose source area passes an edge of the image is refused as a
// whole, as the Windows calls that the toolkit was made for refuse it: nothing is drawn, not
// even the part that lies inside.
bool sourceInside(const Image* image, const Rect& area, Point origin) {
    return origin.x >= 0 && origin.y >= 0 && width(area) <= image->width - origin.x &&
           height(area) <= image->height - origin.y;
}

// A large picture's fresh pages are brought in by one call instead of one page fault each as
// the pixels are first written: the editor's background alone spans some 470 pages, and each
// fault is a trip into the kernel. Only a hint: where the kernel lacks it, the pages fault in
// as usual.
void prefaultForWriting(uint8_t* bytes, size_t size) {
#ifdef MADV_POPULATE_WRITE
    constexpr size_t kLarge = 128 * 1024; // below this, the pages mostly come from the heap
    if (size < kLarge) return;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(bytes) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(bytes) + size) & ~(page - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)bytes;
    (void)size;
#endif
}

// What of `area` the device can show: its clip and its surface's bounds. The source origin moves
// with the area's top-left corner, so the pixels that land are the same as without the cut;
// only the copy of the picture's rows under the area shrinks to what is visible. A background
// picture drawn whole under a small clip copies the clip's pixels, not the whole picture's.
bool visiblePart(Device* device, Rect& area, Point& origin) {
    Rect bound = area;
    if (cairo_surface_get_type(device->surface) == CAIRO_SURFACE_TYPE_IMAGE)
        bound = Rect{0, 0, cairo_image_surface_get_width(device->surface),
                     cairo_image_surface_get_height(device->surface)};
    if (device->clipped) {
        bound.left = std::max(bound.left, device->clip.left);
        bound.top = std::max(bound.top, device->clip.top);
        bound.right = std::min(bound.right, device->clip.right);
        bound.bottom = std::min(bound.bottom, device->clip.bottom);
    }
    const Rect cut{std::max(area.left, bound.left), std::max(area.top, bound.top),
                   std::min(area.right, bound.right), std::min(area.bottom, bound.bottom)};
    if (width(cut) <= 0 || height(cut) <= 0) return false;
    origin.x += cut.left - area.left;
    origin.y += cut.top - area.top;
    area = cut;
    return true;
}

} // namespace

Image* createImage(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* image = new (std::nothrow) Image{width, height, true, {}};
    if (!image) return nullptr;
    try {
        const size_t size = static_cast<size_t>(imageRowBytes(image)) * height;
        image->bits.reserve(size);
        prefaultForWriting(image->bits.data(), size);
        image->bits.assign(size, 0);
    } catch (const std::bad_alloc&) {
        delete image;
        return nullptr;
    }
    return image;
}

void destroyImage(Image* image) {
    delete image;
}
uint8_t* imageBits(Image* image) {
    return image ? image->bits.data() : nullptr;
}
int32_t imageRowBytes(const Image* image) {
    return image ? image->width * 4 : 0;
}
int32_t imageWidth(const Image* image) {
    return image ? image->width : 0;
}
int32_t imageHeight(const Image* image) {
    return image ? image->height : 0;
}

void drawImage(Device* device, const Rect& wholeArea, Image* image, Point sourceOrigin) {
    if (!drawable(device, wholeArea, image)) return;
    Rect area = wholeArea;
    if (!visiblePart(device, area, sourceOrigin)) return;
    cairo_surface_t* source =
        sourceRegion(image, width(area), height(area), sourceOrigin, CAIRO_FORMAT_RGB24);
    paintInto(device, area, source, CAIRO_OPERATOR_SOURCE, 1.0);
    cairo_surface_destroy(source);
}

void blendImage(Device* device, const Rect& wholeArea, Image* image, Point sourceOrigin,
                uint8_t constantAlpha, bool perPixelAlpha) {
    if (!drawable(device, wholeArea, image) || !sourceInside(image, wholeArea, sourceOrigin))
        return;
    Rect area = wholeArea;
    if (!visiblePart(device, area, sourceOrigin)) return;
    const cairo_format_t format = perPixelAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    cairo_surface_t* source = sourceRegion(image, width(area), height(area), sourceOrigin, format);
    paintInto(device, area, source, CAIRO_OPERATOR_OVER, constantAlpha / 255.0);
    cairo_surface_destroy(source);
}

void drawImageKeyed(Device* device, const Rect& wholeArea, Image* image, Point sourceOrigin,
                    Colour key) {
    if (!drawable(device, wholeArea, image) || !sourceInside(image, wholeArea, sourceOrigin))
        return;
    Rect area = wholeArea;
    if (!visiblePart(device, area, sourceOrigin)) return;
    cairo_surface_t* source =
        sourceRegion(image, width(area), height(area), sourceOrigin, CAIRO_FORMAT_ARGB32);
    uint8_t* data = cairo_image_surface_get_data(source);
    if (!data) { // no memory for the region
        cairo_surface_destroy(source);
        return;
    }
    // Pixels of the key colour become transparent, all others opaque.
    const int32_t stride = cairo_image_surface_get_stride(source);
    for (int32_t y = 0; y < height(area); ++y) {
        for (int32_t x = 0; x < width(area); ++x) {
            uint8_t* pixel = data + static_cast<size_t>(y) * stride + x * 4;
            const Colour colour = pixel[2] | pixel[1] << 8 | pixel[0] << 16;
            if (colour == (key & 0xFFFFFF)) {
                std::memset(pixel, 0, 4);
            } else {
                pixel[3] = 255;
            }
        }
    }
    cairo_surface_mark_dirty(source);
    paintInto(device, area, source, CAIRO_OPERATOR_OVER, 1.0);
    cairo_surface_destroy(source);
}

void copyPixels(Device* destination, const Rect& area, Device* source, Point sourceOrigin) {
    if (!destination || !source || !source->surface) return;
    if (width(area) <= 0 || height(area) <= 0) return;
    cairo_t* cr = cairo_detail::beginDrawing(destination);
    if (!cr) return;
    cairo_rectangle(cr, area.left, area.top, width(area), height(area));
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source->surface, area.left - sourceOrigin.x,
                             area.top - sourceOrigin.y);
    cairo_paint(cr);
    cairo_destroy(cr);
}

} // namespace platform
