/*
 * Loads the plug-in once per process and embeds its editor in one mapped top-level window. Paint
 * is judged by reading single pixels back from the server and comparing them with the background
 * colour. spoilAndExpose resets the editor's child windows to that colour and asks the server to
 * expose them, so idleUntilPainted can time a full repaint.
 */
#include "bench/editor/editor_host.h"

#include <X11/Xutil.h>
#include <dlfcn.h>

#include "tests/support/interface_numbers.h"

namespace {

::Window createTopLevel(Display* display) {
    XSetWindowAttributes attributes{};
    attributes.background_pixel = EditorHost::kUnpainted;
    // Override-redirect keeps a window manager from moving or decorating the window.
    attributes.override_redirect = True;
    attributes.event_mask = StructureNotifyMask;
    const ::Window window =
        XCreateWindow(display, DefaultRootWindow(display), 0, 0, EditorHost::kWidth,
                      EditorHost::kHeight, 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
    XMapWindow(display, window);
    XEvent event;
    do {
        // Waiting for MapNotify makes the window viewable before an editor is embedded or its
        // pixels are read.
        XWindowEvent(display, window, StructureNotifyMask, &event);
    } while (event.type != MapNotify);
    return window;
}

} // namespace

EditorHost::EditorHost() : display_(XOpenDisplay(nullptr)) {
    // Without a display no window is made, and ready() then reports false.
    if (display_) window_ = createTopLevel(display_);
}

EditorHost::~EditorHost() {
    // Closing the connection also frees the window it created.
    if (display_) XCloseDisplay(display_);
}

intptr_t EditorHost::answerVersion(EffectRecord*, int32_t code, int32_t, intptr_t, void*, float) {
    return code == wire::request::kVersion ? wire::kInterfaceVersion : 0;
}

EffectRecord* EditorHost::createEffect(HostCallback callback) {
    // Being static, the open runs once; a failed open is kept too, so every later call returns
    // null.
    static void* library = dlopen(TARVIC_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    using Entry = EffectRecord* (*)(HostCallback);
    auto entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
    return entry ? entry(callback) : nullptr;
}

intptr_t EditorHost::dispatch(EffectRecord* effect, int32_t opcode, intptr_t value, void* ptr) {
    return effect->dispatcher(effect, opcode, 0, value, ptr, 0.0f);
}

bool EditorHost::openEditor(EffectRecord* effect) {
    // The X window id travels as the pointer-sized parent handle.
    void* handle = reinterpret_cast<void*>(static_cast<uintptr_t>(window_));
    return dispatch(effect, wire::op::kEditorOpen, 0, handle) == 1;
}

bool EditorHost::idleUntilPainted(EffectRecord* effect) {
    // Each round is one idle call and then two single-pixel reads from the server.
    for (int call = 0; call < 100000; ++call) {
        dispatch(effect, wire::op::kEditorIdle);
        if (painted()) return true;
    }
    return false;
}

unsigned long EditorHost::pixel(int x, int y) {
    XImage* image = XGetImage(display_, window_, x, y, 1, 1, AllPlanes, ZPixmap);
    // A failed read counts as unpainted, so the wait goes on.
    if (!image) return kUnpainted;
    // Only the low 24 bits are compared, which matches the 24-bit colour of kUnpainted.
    const unsigned long value = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return value;
}

bool EditorHost::painted() {
    // Both far corners, (0, 0) and (672, 707), must have left the background colour.
    return pixel(0, 0) != kUnpainted && pixel(kWidth - 1, kHeight - 1) != kUnpainted;
}

void EditorHost::spoilAndExpose() {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(display_, window_, &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count; ++i) {
        GC gc = XCreateGC(display_, children[i], 0, nullptr);
        XSetForeground(display_, gc, kUnpainted);
        XFillRectangle(display_, children[i], gc, 0, 0, kWidth, kHeight);
        XFreeGC(display_, gc);
        // A zero width and height clear to the child's edges, and True makes the server send
        // Expose events for it.
        XClearArea(display_, children[i], 0, 0, 0, 0, True);
    }
    if (children) XFree(children);
    // The sync puts the fill and the exposures at the server before the caller starts timing.
    XSync(display_, False);
}
