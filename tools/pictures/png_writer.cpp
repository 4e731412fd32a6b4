#include "tools/pictures/png_writer.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace pictures {
namespace {

// Cairo keeps premultiplied native-endian ARGB; PNG wants straight RGBA bytes.
std::vector<uint8_t> straightRgba(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = row[x];
            const uint32_t alpha = pixel >> 24;
            uint8_t* out = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                const uint32_t value = (pixel >> (16 - 8 * c)) & 0xFF;
                out[c] = alpha ? static_cast<uint8_t>((value * 255 + alpha / 2) / alpha) : 0;
            }
            out[3] = static_cast<uint8_t>(alpha);
        }
    }
    return rgba;
}

// Holds nothing that a decoder error's long jump could leave half-changed.
bool encode(png_structp png, png_infop info, FILE* file, int width, int height, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Flat colour with thin lines packs as small unfiltered as filtered, and unfiltered rows
    // decode several times faster: the plug-in decodes its background each time it is created.
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool writeRgbaPng(cairo_surface_t* surface, const std::string& path) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    std::vector<uint8_t> rgba = straightRgba(surface);
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y)
        rows[y] = &rgba[static_cast<size_t>(y) * width * 4];

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && encode(png, info, file, width, height, rows.data());
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
}

} // namespace pictures
