// Resources: those a test or tool added, then the ones compiled into the library.
#include "platform/embedded/embedded_lookup.h"
#include "platform/headless/headless.h"
#include "platform/headless/state.h"

namespace platform {

// A test's own resources come first: one added with addResource hides a compiled-in resource of
// the same type and number. The returned bytes point into the stored vector, so they stay usable
// only until addResource replaces that entry or reset clears the map.
bool findResource(const char* type, int32_t number, ResourceBytes& found) {
    if (!type) return false;
    const auto& added = headless::state().resources;
    auto entry = added.find({type, number});
    if (entry != added.end()) {
        found = ResourceBytes{entry->second.data(), entry->second.size()};
        return true;
    }
    return embedded::findResource(type, number, found);
}

// Only bitmaps added with addBitmapResource are found here, with no fall-back to the compiled-in
// table. Their top-down pixels are written into the image's bottom-up rows, so with a height of 3,
// source row 0 lands in image row 2.
Image* loadBitmapResource(int32_t number) {
    const auto& bitmaps = headless::state().bitmaps;
    auto entry = bitmaps.find(number);
    if (entry == bitmaps.end()) return nullptr;
    const headless::PlainBitmap& plain = entry->second;
    Image* image = createImage(plain.width, plain.height);
    if (!image) return nullptr;
    uint8_t* bits = imageBits(image);
    for (int32_t y = 0; y < plain.height; ++y) {
        uint8_t* row = bits + static_cast<size_t>(plain.height - 1 - y) * imageRowBytes(image);
        for (int32_t x = 0; x < plain.width; ++x) {
            const Colour c = plain.pixels[static_cast<size_t>(y) * plain.width + x];
            // Colours are red | green << 8 | blue << 16, so byte 0 takes blue and byte 2 takes
            // red, which gives the blue-green-red-alpha order; alpha stays 0 because a plain
            // bitmap has none.
            row[x * 4 + 0] = (c >> 16) & 0xFF;
            row[x * 4 + 1] = (c >> 8) & 0xFF;
            row[x * 4 + 2] = c & 0xFF;
            row[x * 4 + 3] = 0;
        }
    }
    return image;
}

namespace headless {

// Replaces any bytes added earlier under the same type and number.
void addResource(const std::string& type, int32_t number, const std::vector<uint8_t>& bytes) {
    state().resources[{type, number}] = bytes;
}

void addBitmapResource(int32_t number, int32_t width, int32_t height,
                       const std::vector<Colour>& pixels) {
    // Bad input is dropped silently: a 4 by 3 bitmap needs exactly 12 colours, and a zero or
    // negative size is refused. An accepted bitmap replaces one with the same number.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) return;
    state().bitmaps[number] = PlainBitmap{width, height, pixels};
}

} // namespace headless
} // namespace platform
