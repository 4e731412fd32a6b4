#include "tools/host/pictures/editor_picture.h"

#include <cairo.h>
#include <unistd.h>

#include <X11/Xutil.h>

#include <string>

#include "host/opcodes.h"
#include "tools/host/design/host_window.h"
#include "tools/host/design/x_session.h"
#include "tools/host/run/host_error.h"

namespace {
// The editor paints on its first exposure and redraws in its idle calls; a host calls idle
// every few tens of milliseconds. This many calls give it ample time on a busy machine.
constexpr int kIdleCalls = 25;
constexpr useconds_t kIdleInterval = 20000;

// One channel of a true-colour pixel scaled to 8 bits.
uint32_t channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    return uint32_t((pixel & mask) * 255 / mask);
}

// The window's pixels, with the editor's child window in them, as an opaque picture.
cairo_surface_t* readBack(Display* display, Window window, EditorSize size) {
    XImage* image = XGetImage(display, window, 0, 0, unsigned(size.width), unsigned(size.height),
                              AllPlanes, ZPixmap);
    if (!image) throw HostError("--editor-picture: the editor's window could not be read back");
    cairo_surface_t* picture =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height);
    unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    for (int y = 0; y < size.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < size.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            row[x] = 0xFF000000u | channel(pixel, image->red_mask) << 16 |
                     channel(pixel, image->green_mask) << 8 | channel(pixel, image->blue_mask);
        }
    }
    cairo_surface_mark_dirty(picture);
    XDestroyImage(image);
    return picture;
}

} // namespace

void writeEditorPicture(EffectInstance& effect, const OutputFile& output) {
    const EditorSize size = editorSize(effect, "--editor-picture");
    XSession session;
    Display* display = session.display();
    HostWindow host(display, size, "--editor-picture");
    if (!effect.dispatch(opcode::kEditorOpen, 0, 0, reinterpret_cast<void*>(host.id())))
        throw HostError("--editor-picture: the effect did not open its editor");
    for (int i = 0; i < kIdleCalls; ++i) {
        effect.dispatch(opcode::kEditorIdle);
        XSync(display, False);
        usleep(kIdleInterval);
    }
    cairo_surface_t* picture = readBack(display, host.id(), size);
    effect.dispatch(opcode::kEditorClose);
    try {
        writePng(output, picture);
    } catch (...) {
        cairo_surface_destroy(picture);
        throw;
    }
    cairo_surface_destroy(picture);
}
