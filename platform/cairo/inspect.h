// Reading back what was drawn, for tests and tools: pixels, PNG files and the objects a device
// holds, for every back end that draws with cairo.
#pragma once

#include <string>

#include "platform/drawing.h"

namespace platform::inspect {

// 0xAARRGGBB of the pixel, premultiplied as stored; 0 outside the device.
uint32_t pixel(Device* device, int32_t x, int32_t y);
int32_t width(Device* device);
int32_t height(Device* device);
bool writePng(Device* device, const std::string& path);
// Counts the pixels whose channels differ by more than `tolerance`; when some do (or the sizes
// differ) writes a picture of `actual`, dimmed, with those pixels in red to `path`. A size
// mismatch counts as every pixel differing.
int32_t writeDifference(Device* actual, Device* expected, int32_t tolerance,
                        const std::string& path);
// A memory device holding the picture of a PNG file; null when it cannot be read.
Device* readPng(const std::string& path);

Colour penColour(const Pen* pen);
int32_t penWidth(const Pen* pen);
Colour brushColour(const Brush* brush);
std::string fontFace(const Font* font);   // the name asked for
std::string fontFamily(const Font* font); // the family fontconfig resolved it to
int32_t fontPixelHeight(const Font* font);
Colour backgroundColour(Device* device);
Colour textColour(Device* device);
bool opaqueBackground(Device* device);
bool copyPenMode(Device* device);
bool clipped(Device* device, Rect* clip);
// Increases whenever a clip is set on the device.
uint32_t clipChanges(Device* device);

} // namespace platform::inspect
