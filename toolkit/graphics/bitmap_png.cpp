// Decoding a PNG resource with libpng into bottom-up rows of premultiplied blue-green-red-alpha.
// Any decoder failure leaves the bitmap empty and the load reports false, exactly as for a
// missing picture.
#include <png.h>

#include <cstring>

#include "platform/platform.h"
#include "toolkit/graphics/bitmap.h"

namespace toolkit {

bool PngResourceReader::read(uint8_t* destination, size_t count) {
    if (static_cast<uint64_t>(position) + count > size) return false;
    std::memcpy(destination, data + position, count);
    position += static_cast<uint32_t>(count);
    return true;
}

namespace {

// Decoder errors end the decode quietly: nothing is ever logged from inside a host.
void stopDecoding(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void ignoreWarning(png_structp, png_const_charp) {}

void readPngResourceData(png_structp png, png_bytep destination, png_size_t count) {
    auto* reader = static_cast<PngResourceReader*>(png_get_io_ptr(png));
    if (!reader) return;
    // A refused read must stop the decoder: it would otherwise go on with an unfilled buffer.
    if (!reader->read(destination, count)) png_error(png, "read past the end of the resource");
}

// Asks the decoder for 8-bit blue-green-red-alpha whatever the picture holds.
void requestBgra(png_structp png, png_infop info, int bitDepth, int colourType) {
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    else
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    if (bitDepth == 16) {
        png_set_swap(png);
        png_set_strip_16(png);
    }
    png_set_bgr(png);
}

// The premultiplication shifts by 8 rather than dividing by 255, so opaque white is 254 and
// a transparent pixel comes out all zero.
void premultiply(uint8_t* bits, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i) {
        uint8_t* pixel = bits + i * 4;
        const uint32_t alpha = pixel[3];
        pixel[0] = static_cast<uint8_t>((pixel[0] * alpha) >> 8);
        pixel[1] = static_cast<uint8_t>((pixel[1] * alpha) >> 8);
        pixel[2] = static_cast<uint8_t>((pixel[2] * alpha) >> 8);
    }
}

struct Decoded {
    platform::Image* image;
    png_uint_32 width;
    png_uint_32 height;
};

// A decoder reading from `reader`, with its info structure; false (and nothing to destroy) when
// libpng has no memory for them. The caller sets its own jump point before the first read: a
// decoder error long-jumps back to it.
bool createDecoder(PngResourceReader* reader, png_structp* png, png_infop* info) {
    // The version text must be the one of the libpng we are built with: libpng 1.6 refuses
    // any other, and every picture would come out empty.
    *png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stopDecoding, ignoreWarning);
    if (!*png) return false;
    *info = png_create_info_struct(*png);
    if (!*info) {
        png_destroy_read_struct(png, nullptr, nullptr);
        return false;
    }
    png_set_read_fn(*png, reader, readPngResourceData);
    return true;
}

// Kept free of C++ objects with destructors: a decoder error long-jumps out of it. Rows go
// bottom-up (the picture's top row is the last in memory); interlaced pictures are read pass by
// pass into the same rows.
bool decode(PngResourceReader* reader, Decoded* out) {
    png_structp png = nullptr;
    png_infop info = nullptr;
    if (!createDecoder(reader, &png, &info)) return false;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
#ifdef PNG_IGNORE_ADLER32
    // Every chunk's CRC already guards the compressed bytes; the stream's own checksum would
    // cost a third of the decode again.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    int bitDepth = 0, colourType = 0;
    png_get_IHDR(png, info, &out->width, &out->height, &bitDepth, &colourType, nullptr, nullptr,
                 nullptr);
    out->image =
        platform::createImage(static_cast<int32_t>(out->width), static_cast<int32_t>(out->height));
    if (!out->image) png_error(png, "no memory for the picture");
    requestBgra(png, info, bitDepth, colourType);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int32_t rowBytes = platform::imageRowBytes(out->image);
    uint8_t* lastRow = platform::imageBits(out->image) + (out->height - 1) * size_t(rowBytes);
    for (int pass = 0; pass < passes; ++pass) {
        png_bytep row = lastRow;
        for (png_uint_32 y = 0; y < out->height; ++y, row -= rowBytes)
            png_read_rows(png, &row, nullptr, 1);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Like decode, free of C++ objects with destructors; reads the chunks before the pixels only.
bool readHeader(PngResourceReader* reader, png_uint_32* width, png_uint_32* height) {
    png_structp png = nullptr;
    png_infop info = nullptr;
    if (!createDecoder(reader, &png, &info)) return false;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

CPoint CBitmap::pngSize(const uint8_t* bytes, size_t size) {
    PngResourceReader reader{bytes, 0, static_cast<uint32_t>(size)};
    png_uint_32 width = 0, height = 0;
    if (!readHeader(&reader, &width, &height)) return CPoint();
    return CPoint(static_cast<int32_t>(width), static_cast<int32_t>(height));
}

bool CBitmap::loadPng(const uint8_t* bytes, size_t size) {
    PngResourceReader reader{bytes, 0, static_cast<uint32_t>(size)};
    Decoded decoded{nullptr, 0, 0};
    if (!decode(&reader, &decoded)) {
        if (decoded.image) platform::destroyImage(decoded.image);
        dispose();
        return false;
    }
    platformBitmap = decoded.image;
    width = static_cast<int32_t>(decoded.width);
    height = static_cast<int32_t>(decoded.height);
    premultiply(platform::imageBits(platformBitmap), size_t(width) * height);
    noAlpha = false;
    return true;
}

} // namespace toolkit
