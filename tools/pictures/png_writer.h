// Writes a cairo surface as an 8-bit RGBA, non-interlaced PNG (cairo itself drops the alpha
// channel of opaque pictures, and the editor's pictures are RGBA throughout).
#pragma once

#include <cairo.h>

#include <string>

namespace pictures {

bool writeRgbaPng(cairo_surface_t* surface, const std::string& path);

} // namespace pictures
