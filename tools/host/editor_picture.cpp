#include "tools/host/editor_picture.h"

#include <cairo.h>
#include <unistd.h>

#include <X11/Xutil.h>

#include <string>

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

// The editor draws in the visual of the window it is given. It needs true colour of 24 or 32
// bits, which a server may offer besides an 8-bit default (a colour map, where the editor's
// pixels would come out scrambled); a server without one is refused in so many words.
Visual* trueColourVisual(Display* display, int screen, int& depth) {
    XVisualInfo info;
    for (int wanted : {24, 32}) {
        if (XMatchVisualInfo(display, screen, wanted, TrueColor, &info)) {
            depth = wanted;
            return info.visual;
        }
    }
    Visual* fallback = DefaultVisual(display, screen);
    throw HostError("--editor-picture: the X display offers no 24- or 32-bit true-colour visual, "
                    "which the editor needs (its default is " +
                    std::to_string(DefaultDepth(display, screen)) + "-bit" +
                    (fallback->c_class == TrueColor ? "" : " with a colour map") +
                    "); use another display, or unset DISPLAY to draw on a private Xvfb");
}

// The host's side of the editor: a top-level window of the editor's size in a true-colour
// visual, which the editor's own window takes over.
class HostWindow {
  public:
    HostWindow(Display* display, EditorSize size) : display(display) {
        const int screen = DefaultScreen(display);
        int depth = 0;
        Visual* visual = trueColourVisual(display, screen, depth);
        const Window root = RootWindow(display, screen);
        colourMap = XCreateColormap(display, root, visual, AllocNone);
        XSetWindowAttributes attributes{};
        attributes.colormap = colourMap;
        attributes.border_pixel = 0;
        attributes.background_pixel = 0;
        window = XCreateWindow(display, root, 0, 0, unsigned(size.width), unsigned(size.height), 0,
                               depth, InputOutput, visual, CWColormap | CWBorderPixel | CWBackPixel,
                               &attributes);
        XStoreName(display, window, "Tarvic");
        XMapRaised(display, window);
        XSync(display, False);
    }
    ~HostWindow() {
        XDestroyWindow(display, window);
        XFreeColormap(display, colourMap);
        XSync(display, False);
    }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    Window id() const { return window; }

  private:
    Display* display;
    Colormap colourMap;
    Window window;
};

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
