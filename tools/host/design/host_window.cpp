#include "tools/host/design/host_window.h"

#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "editor/editor_rect.h"
#include "host/opcodes.h"
#include "tools/host/run/host_error.h"

namespace {
constexpr const char* kInitialTitle = "Tarvic";

// The editor draws in the visual of the window it is given. It needs true colour of 24 or 32
// bits, which a server may offer besides an 8-bit default (a colour map, where the editor's
// pixels would come out scrambled); a server without one is refused in so many words.
Visual* trueColourVisual(Display* display, int screen, int& depth, const std::string& option) {
    XVisualInfo info;
    for (int wanted : {24, 32}) {
        if (XMatchVisualInfo(display, screen, wanted, TrueColor, &info)) {
            depth = wanted;
            return info.visual;
        }
    }
    Visual* fallback = DefaultVisual(display, screen);
    throw HostError(
        option +
        ": the X display offers no 24- or 32-bit true-colour visual, "
        "which the editor needs (its default is " +
        std::to_string(DefaultDepth(display, screen)) + "-bit" +
        (fallback->c_class == TrueColor ? "" : " with a colour map") + "); use another display" +
        // Only a picture can be drawn where the user does not look.
        (option == "--editor-picture" ? ", or unset DISPLAY to draw on a private Xvfb" : ""));
}
} // namespace

EditorSize editorSize(EffectInstance& effect, const std::string& option) {
    if (!(effect.record().flags & kFlagHasEditor))
        throw HostError(option + ": this effect has no editor");
    EditorRect* rect = nullptr;
    if (!effect.dispatch(opcode::kEditorGetRect, 0, 0, &rect) || !rect)
        throw HostError(option + ": the effect gave no editor size");
    const EditorSize size{rect->right - rect->left, rect->bottom - rect->top};
    if (size.width <= 0 || size.height <= 0)
        throw HostError(option + ": the effect's editor has no area");
    return size;
}

HostWindow::HostWindow(Display* display, EditorSize size, const std::string& option)
    : display(display), current(size) {
    const int screen = DefaultScreen(display);
    int depth = 0;
    Visual* visual = trueColourVisual(display, screen, depth, option);
    const Window root = RootWindow(display, screen);
    colourMap = XCreateColormap(display, root, visual, AllocNone);
    XSetWindowAttributes attributes{};
    attributes.colormap = colourMap;
    attributes.border_pixel = 0;
    attributes.background_pixel = 0;
    attributes.event_mask = StructureNotifyMask;
    window = XCreateWindow(display, root, 0, 0, unsigned(size.width), unsigned(size.height), 0,
                           depth, InputOutput, visual,
                           CWColormap | CWBorderPixel | CWBackPixel | CWEventMask, &attributes);
    deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    describeForWindowManager();
    XMapRaised(display, window);
    XSync(display, False);
}

HostWindow::~HostWindow() {
    if (!destroyed) XDestroyWindow(display, window);
    XFreeColormap(display, colourMap);
    XSync(display, False);
}

// Who the window belongs to (class, process), that a close is asked for rather than the
// connection cut, and that its size is the editor's to choose.
void HostWindow::describeForWindowManager() {
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XClassHint names{const_cast<char*>("tarvic-host"), const_cast<char*>("Tarvic")};
    XSetClassHint(display, window, &names);
    const long pid = long(getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    resize(current);
    setTitle(kInitialTitle);
}

void HostWindow::setTitle(const std::string& title) {
    // Window managers of today read the UTF-8 property; older ones the ICCCM name, which the
    // conversion gives in Latin-1 or, for other characters, compound text.
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
    char* list[] = {const_cast<char*>(title.c_str())};
    XTextProperty name{};
    if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &name) >= Success) {
        XSetWMName(display, window, &name);
        XFree(name.value);
    }
    XFlush(display);
}

void HostWindow::resize(EditorSize size) {
    if (size.width != current.width || size.height != current.height)
        XResizeWindow(display, window, unsigned(size.width), unsigned(size.height));
    current = size;
    XSizeHints* hints = XAllocSizeHints();
    if (hints) {
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = size.width;
        hints->min_height = hints->max_height = size.height;
        XSetWMNormalHints(display, window, hints);
        XFree(hints);
    }
    XFlush(display);
}

bool HostWindow::isCloseRequest(const XEvent& event) const {
    return event.type == ClientMessage && event.xclient.window == window &&
           event.xclient.format == 32 && Atom(event.xclient.data.l[0]) == deleteWindow;
}

bool HostWindow::wasDestroyed(const XEvent& event) {
    if (event.type == DestroyNotify && event.xdestroywindow.window == window) destroyed = true;
    return destroyed;
}
