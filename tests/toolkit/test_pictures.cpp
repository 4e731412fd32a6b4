/*
 * Builds PNG files in memory with libpng, registers them as library resources, reads pixels back
 * from loaded bitmaps, and wraps a memory surface with a draw context for pixel checks. encodePng
 * hands a picture's rows to encodeInto, which writes the header, palette, transparency and image
 * through a callback that appends to a byte vector. rgbaPng unpacks 0xRRGGBBAA pixels into such
 * rows first. Canvas owns its surface and context and reads pixels through the platform's
 * inspection calls.
 */
#include "tests/toolkit/test_pictures.h"

#include <stdexcept>

#include <png.h>

#include <algorithm>

namespace toolkit_tests {
namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    // libpng passes back the vector given to png_set_write_fn, so each chunk of encoded bytes is
    // appended in the order it is written.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

bool encodeInto(png_structp png, png_infop info, const PngPicture& p, std::vector<uint8_t>* out,
                png_bytepp rows) {
    // libpng reports an error by jumping back here; setjmp then returns nonzero and the encoding
    // counts as failed.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, p.width, p.height, p.bitDepth, p.colourType,
                 p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Only whole triples become entries: a 7-byte palette gives 2 colours and its last byte is
    // dropped.
    for (size_t i = 0; i + 2 < p.palette.size(); i += 3)
        palette.push_back(png_color{p.palette[i], p.palette[i + 1], p.palette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    png_color_16 grey{};
    grey.gray = static_cast<png_uint_16>(p.transparentGrey);
    // Palette alpha takes precedence; a grey transparency is written only when there is no palette
    // alpha and transparentGrey is not negative.
    if (!p.paletteAlpha.empty())
        png_set_tRNS(png, info, p.paletteAlpha.data(), int(p.paletteAlpha.size()), nullptr);
    else if (p.transparentGrey >= 0)
        png_set_tRNS(png, info, nullptr, 0, &grey);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

std::vector<uint8_t> encodePng(const PngPicture& picture) {
    std::vector<uint8_t> out;
    // The rows are copied because libpng takes non-const row pointers; rowPointers point into this
    // copy, so it must outlive the encoding.
    std::vector<std::vector<uint8_t>> rows = picture.rows;
    std::vector<png_bytep> rowPointers;
    for (auto& row : rows)
        rowPointers.push_back(row.data());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A failed encoding yields an empty vector, never a partial file.
    if (!encodeInto(png, info, picture, &out, rowPointers.data())) out.clear();
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> rgbaPng(int width, int height, const std::vector<uint32_t>& pixels) {
    // A picture with too few pixels is a mistake in the test that would read past them.
    if (pixels.size() != static_cast<size_t>(width) * height)
        throw std::invalid_argument("rgbaPng: pixel count does not match the size");
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            // Each 0xRRGGBBAA pixel becomes bytes in file order: 0x11223344 gives 0x11, 0x22,
            // 0x33, 0x44.
            row.insert(row.end(),
                       {uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        }
        picture.rows.push_back(row);
    }
    return encodePng(picture);
}

void addPngResource(int32_t number, const std::vector<uint8_t>& bytes) {
    platform::headless::addResource("PNG", number, bytes);
}

Bgra storedPixel(const toolkit::CBitmap& bitmap, int x, int y) {
    const uint8_t* bits = bitmap.getBits();
    // Rows are stored bottom-up at 4 bytes a pixel, so picture row y is stored row height - 1 - y:
    // in a 4-row bitmap, y = 0 is stored row 3.
    const uint8_t* p =
        bits + (static_cast<size_t>(bitmap.getHeight() - 1 - y) * bitmap.getWidth() + x) * 4;
    return Bgra{p[0], p[1], p[2], p[3]};
}

Canvas::Canvas(int32_t width, int32_t height)
    : surface(platform::createMemoryDevice(width, height)),
      drawContext(new toolkit::CDrawContext(nullptr, surface, nullptr)) {}

Canvas::~Canvas() {
    // The context is released before the surface it draws on is destroyed.
    drawContext->release();
    platform::destroyMemoryDevice(surface);
}

uint32_t Canvas::pixel(int32_t x, int32_t y) const {
    return platform::inspect::pixel(surface, x, y);
}

bool Canvas::filled(const toolkit::CRect& area, uint32_t colour) const {
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
            if (pixel(x, y) != colour) return false;
    return true;
}

toolkit::CRect Canvas::inkBounds(uint32_t colour) const {
    const int32_t width = platform::inspect::width(surface);
    const int32_t height = platform::inspect::height(surface);
    // Starts inverted, with left at width and right at 0, so the first differing pixel sets all
    // four edges; one differing pixel at (3, 5) gives (3, 5, 4, 6).
    toolkit::CRect bounds(width, height, 0, 0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (pixel(x, y) == colour) continue;
            bounds = toolkit::CRect(std::min(bounds.left, x), std::min(bounds.top, y),
                                    std::max(bounds.right, x + 1), std::max(bounds.bottom, y + 1));
        }
    }
    // With no differing pixel the rectangle stays inverted and the empty rectangle is returned.
    return bounds.left >= bounds.right ? toolkit::CRect() : bounds;
}

} // namespace toolkit_tests
