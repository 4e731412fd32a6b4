#include "tools/host/editor_picture.h"

#include <cairo.h>
#include <unistd.h>

#include <X11/Xutil.h>

#include "editor/editor_rect.h"
#include "host/opcodes.h"
#include "tools/host/host_error.h"
#include "tools/host/x_session.h"

namespace {
// The editor paints on its first exposure and redraws in its idle calls; a host calls idle
// every few tens of milliseconds. This many calls give it ample time on a busy machine.
constexpr int kIdleCalls = 25;
constexpr useconds_t kIdleInterval = 20000;

struct EditorSize {
    int width;
    int height;
};

EditorSize editorSize(EffectInstance& effect) {
    if (!(effect.record().flags & kFlagHasEditor))
        throw HostError("--editor-picture: this effect has no editor");
    EditorRect* rect = nullptr;
    if (!effect.dispatch(opcode::kEditorGetRect, 0, 0, &rect) || !rect)
        throw HostError("--editor-picture: the effect gave no editor size");
    const EditorSize size{rect->right - rect->left, rect->bottom - rect->top};
    if (size.width <= 0 || size.height <= 0)
        throw HostError("--editor-picture: the effect's editor has no area");
    return size;
}

// The host's side of the editor: a top-level window of the editor's size.
class HostWindow {
  public:
    HostWindow(Display* display, EditorSize size) : display(display) {
        const int screen = DefaultScreen(display);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                     unsigned(size.width), unsigned(size.height), 0,
                                     BlackPixel(display, screen), BlackPixel(display, screen));
        XStoreName(display, window, "Tarvic");
        XMapRaised(display, window);
        XSync(display, False);
    }
    ~HostWindow() {
        XDestroyWindow(display, window);
        XSync(display, False);
    }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    Window id() const { return window; }

  private:
    Display* display;
    Window window;
};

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
            const uint32_t red = uint32_t((pixel & image->red_mask) * 255 / image->red_mask);
            const uint32_t green = uint32_t((pixel & image->green_mask) * 255 / image->green_mask);
            const uint32_t blue = uint32_t((pixel & image->blue_mask) * 255 / image->blue_mask);
            row[x] = 0xFF000000u | red << 16 | green << 8 | blue;
        }
    }
    cairo_surface_mark_dirty(picture);
    XDestroyImage(image);
    return picture;
}
} // namespace

void writeEditorPicture(EffectInstance& effect, const OutputFile& output) {
    const EditorSize size = editorSize(effect);
    XSession session;
    Display* display = session.display();
    HostWindow host(display, size);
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
