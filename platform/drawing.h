// Drawing devices and the objects selected into them, modelled on a device context: a device has
// one pen, one brush and one font selected at a time, a background mode and colour, a text
// colour and a rectangular clip. A fresh device holds its own default objects (black one-pixel
// pen, white brush, the system's default font), opaque background mode, white background colour
// and black text colour.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace platform {

struct Device;
struct Pen;
struct Brush;
struct Font;
struct Image;
struct Window;

// --- Devices
// A memory device with width x height pixels of its own, all black; null when either is not
// positive or memory runs out.
Device* createMemoryDevice(int32_t width, int32_t height);
void destroyMemoryDevice(Device* device);

// --- Objects
constexpr int32_t kPenSolid = 0;
Pen* createPen(int32_t style, int32_t width, Colour colour);
Brush* createSolidBrush(Colour colour);

struct FontDescription {
    int32_t pixelHeight; // the character height (em size) in pixels
    bool bold;
    bool italic;
    bool underline;
    bool decorative; // the decorative family instead of the Swiss one
    const char* face;
};
Font* createFont(const FontDescription& description);

void destroyPen(Pen* pen);
void destroyBrush(Brush* brush);
void destroyFont(Font* font);

// The stock pen that draws nothing; never destroyed.
Pen* nullPen();

// Each select answers the object that was selected before.
Pen* selectPen(Device* device, Pen* pen);
Brush* selectBrush(Device* device, Brush* brush);
Font* selectFont(Device* device, Font* font);
Pen* selectedPen(Device* device);
Brush* selectedBrush(Device* device);
Font* selectedFont(Device* device);

// --- State
void setBackgroundColour(Device* device, Colour colour);
void setTextColour(Device* device, Colour colour);
void setBackgroundOpaque(Device* device, bool opaque);
void setCopyPenMode(Device* device); // the only raster mode: the pen's colour replaces the pixel
void setClip(Device* device, const Rect& area);

// --- Drawing with the selected objects
void moveTo(Device* device, Point to);
void lineTo(Device* device, Point to); // leaves out the pixel at `to`
void fillRect(Device* device, const Rect& area, Brush* brush);
// One line of Windows-1252 text in `area`, centred vertically, aligned horizontally, clipped to
// `area`; with the opaque background mode the text's cell is first painted in the background
// colour.
void drawText(Device* device, const char* text, const Rect& area, TextAlign align);

// --- Copies between devices
// Copies the pixels of `source` from `sourceOrigin` into `area` of `destination`.
void copyPixels(Device* destination, const Rect& area, Device* source, Point sourceOrigin);

// --- Images: 32-bit blue-green-red-alpha pixels, rows stored bottom-up
Image* createImage(int32_t width, int32_t height);
void destroyImage(Image* image);
uint8_t* imageBits(Image* image);
int32_t imageRowBytes(const Image* image);
int32_t imageWidth(const Image* image);
int32_t imageHeight(const Image* image);

// Image drawing, each from `sourceOrigin` of the image into `area` of the device, unscaled.
void drawImage(Device* device, const Rect& area, Image* image, Point sourceOrigin);
// Source-over with the image's premultiplied alpha (when perPixelAlpha) and a constant alpha.
// Like the next one, it draws nothing at all when the source area passes an edge of the image.
void blendImage(Device* device, const Rect& area, Image* image, Point sourceOrigin,
                uint8_t constantAlpha, bool perPixelAlpha);
// Copies every pixel whose colour differs from `key`.
void drawImageKeyed(Device* device, const Rect& area, Image* image, Point sourceOrigin, Colour key);

} // namespace platform
