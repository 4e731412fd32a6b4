// Pictures and surfaces for the toolkit tests: PNG files made in memory and registered as the
// library's resources, and memory surfaces with a draw context on them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/graphics/draw_context.h"

namespace toolkit_tests {

// A PNG to encode: `rows` hold the samples exactly as the file stores them, top row first.
struct PngPicture {
    int width = 1;
    int height = 1;
    int bitDepth = 8;
    int colourType = 6;
    bool interlaced = false;
    std::vector<std::vector<uint8_t>> rows;
    std::vector<uint8_t> palette;      // red, green, blue triples
    std::vector<uint8_t> paletteAlpha; // tRNS entries of a palette picture
    int transparentGrey = -1;          // tRNS of a grey picture, -1 for none
};

std::vector<uint8_t> encodePng(const PngPicture& picture);

// An 8-bit RGBA picture from 0xRRGGBBAA pixels, top row first.
std::vector<uint8_t> rgbaPng(int width, int height, const std::vector<uint32_t>& pixels);

// Registers `bytes` as PNG resource `number` of the library.
void addPngResource(int32_t number, const std::vector<uint8_t>& bytes);

// Blue, green, red, alpha of picture pixel (x, y), y counted from the top.
struct Bgra {
    uint8_t b, g, r, a;
    bool operator==(const Bgra& o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
};
Bgra storedPixel(const toolkit::CBitmap& bitmap, int x, int y);

// A memory surface, cleared to opaque black, with a draw context over it.
class Canvas {
  public:
    Canvas(int32_t width, int32_t height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    toolkit::CDrawContext& context() { return *drawContext; }
    platform::Device* device() { return surface; }
    // 0xAARRGGBB as stored (premultiplied).
    uint32_t pixel(int32_t x, int32_t y) const;
    // Every pixel in [left, right) x [top, bottom) has `colour`.
    bool filled(const toolkit::CRect& area, uint32_t colour) const;
    // The pixels that differ from `colour`, as a bounding rectangle (empty when none).
    toolkit::CRect inkBounds(uint32_t colour) const;

  private:
    platform::Device* surface;
    toolkit::CDrawContext* drawContext;
};

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

} // namespace toolkit_tests
