// A single-line edit box of our own: a child window of the frame's window holding the keyboard
// focus, drawn with the platform's cairo drawing into a memory device and copied to the window
// in one piece. Its text is Windows-1252, one byte a character. Like a desktop text field it
// offers its selected text as PRIMARY and reaches the clipboard with Control chords.
#include "platform/x11/xlib.h"

#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/cairo/cairo_device.h"
#include "platform/x11/clipboard.h"
#include "platform/x11/display.h"
#include "platform/x11/edit_box.h"
#include "platform/x11/edit_keys.h"
#include "platform/x11/edit_text_drawing.h"
#include "platform/x11/events.h"
#include "platform/x11/process_state.h"
#include "platform/x11/window_state.h"
#include "platform/x11/x11.h"

namespace platform {

struct EditBox {
    ::Window handle;
    Window* parent; // null once the parent window is destroyed before the box
    ::Cursor textCursor;
    cairo_surface_t* surface;
    Device* buffer; // the box is drawn here, then copied to the window
    Font* font;
    std::string fontFace; // owned copy of style.fontFace
    EditBoxStyle style;
    editing::EditText text;
    bool focused;
    bool damaged; // drawn at its window's next dispatch or paint
    bool gone;    // destroyed with its parent from outside
    // Where the keyboard focus was when the box took it; it goes back there when the box ends.
    ::Window previousFocus;
    int previousRevert;
    EditBoxHandler handler;
    void* owner;
};

namespace {

using x11_detail::process;

::Window createBoxWindow(Display* display, ::Window parent, const Rect& area) {
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.event_mask =
        ExposureMask | KeyPressMask | FocusChangeMask | ButtonPressMask | StructureNotifyMask;
    return XCreateWindow(display, parent, area.left, area.top, area.right - area.left,
                         area.bottom - area.top, 0, CopyFromParent, InputOutput, CopyFromParent,
                         CWBackPixmap | CWEventMask, &attributes);
}

Font* createBoxFont(const EditBox& box) {
    FontDescription description{};
    description.pixelHeight = box.style.fontPixelHeight;
    description.face = box.fontFace.c_str();
    return createFont(description);
}

Rect boxArea(const EditBox* box) {
    return Rect{0, 0, x11_detail::deviceWidth(box->buffer), x11_detail::deviceHeight(box->buffer)};
}

void render(EditBox* box) {
    box->damaged = false;
    if (box->gone) return;
    Device* device = box->buffer;
    const Rect area = boxArea(box);
    x11_detail::drawEditText(device, area, box->text, box->style, box->font, box->focused);
    Device* window = cairo_detail::createDevice(box->surface);
    copyPixels(window, area, device, Point{0, 0});
    cairo_detail::destroyDevice(window);
    cairo_surface_flush(box->surface);
    XFlush(x11_detail::currentDisplay());
}

void takeFocus(EditBox* box) {
    XSetInputFocus(x11_detail::currentDisplay(), box->handle, RevertToParent, CurrentTime);
    box->focused = true;
}

// The focus goes back where it was only while the box still holds it: when the user has given
// it to another window meanwhile, it stays there. A window that has gone since costs one
// ignored error, and the server then reverts the focus to our window's parent chain.
void giveFocusBack(Display* display, EditBox* box) {
    if (box->gone) return;
    ::Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus != box->handle) return;
    XSetInputFocus(display, box->previousFocus, box->previousRevert, CurrentTime);
}

void loseFocus(EditBox* box) {
    if (!box->focused) return;
    box->focused = false;
    box->damaged = true;
    x11_detail::queueEditBoxNotice(box, box->parent, EditBoxEvent::FocusLost);
}

// The selected text is offered as PRIMARY, as desktop text fields offer theirs.
void offerSelectedText(EditBox* box, Time time) {
    if (!box->text.hasSelection()) return;
    Display* display = x11_detail::currentDisplay();
    x11_detail::offerSelection(display, box->handle, x11_detail::Selection::Primary,
                               box->text.selectedText(), time);
}

void copySelectedText(EditBox* box, Time time) {
    if (!box->text.hasSelection()) return;
    Display* display = x11_detail::currentDisplay();
    x11_detail::offerSelection(display, box->handle, x11_detail::Selection::Clipboard,
                               box->text.selectedText(), time);
}

void paste(EditBox* box, x11_detail::Selection which, Time time) {
    Display* display = x11_detail::currentDisplay();
    box->text.insert(x11_detail::pasteSelection(display, box->handle, which, time));
}

// Keys the box acts on; the rest (Tab, Escape, function keys) it keeps and ignores.
void handleKey(EditBox* box, XKeyEvent& key) {
    char ignored[8];
    KeySym symbol = NoSymbol;
    XLookupString(&key, ignored, sizeof ignored, &symbol, nullptr);
    using x11_detail::KeyOutcome;
    switch (x11_detail::applyEditKey(box->text, symbol, key.state)) {
    case KeyOutcome::Enter:
        x11_detail::queueEditBoxNotice(box, box->parent, EditBoxEvent::Enter);
        return;
    case KeyOutcome::Copy:
        copySelectedText(box, key.time);
        break;
    case KeyOutcome::Cut:
        copySelectedText(box, key.time);
        box->text.eraseSelection();
        break;
    case KeyOutcome::Paste:
        paste(box, x11_detail::Selection::Clipboard, key.time);
        break;
    case KeyOutcome::Edited:
        break;
    }
    offerSelectedText(box, key.time);
    render(box);
}

// The first three buttons place the caret; the middle one then pastes PRIMARY there.
void handlePress(EditBox* box, const XButtonEvent& press) {
    if (press.button < Button1 || press.button > Button3) return;
    box->text.placeCaret(
        x11_detail::caretIndexAt(box->text, boxArea(box), box->style, box->font, press.x));
    takeFocus(box);
    if (press.button == Button2) paste(box, x11_detail::Selection::Primary, press.time);
    render(box);
}

bool focusChangeCounts(const XFocusChangeEvent& change) {
    return change.mode == NotifyNormal || change.mode == NotifyWhileGrabbed
               ? change.detail != NotifyPointer && change.detail != NotifyInferior
               : false;
}

} // namespace

namespace x11_detail {

EditBox* editBoxWithHandle(::Window handle) {
    for (EditBox* box : process.editBoxes) {
        if (box->handle == handle && !box->gone) return box;
    }
    return nullptr;
}

void readEditBoxEvent(EditBox* box, const XEvent& event) {
    switch (event.type) {
    case Expose:
        box->damaged = true;
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window != box->handle) break;
        box->gone = true;
        cairo_surface_finish(box->surface);
        break;
    // Other programs wait for these answers: they are given as soon as the request is read.
    case SelectionRequest:
        x11_detail::answerSelectionRequest(event.xselectionrequest.display,
                                           event.xselectionrequest);
        break;
    case SelectionClear:
        x11_detail::selectionTaken(event.xselectionclear.display, event.xselectionclear);
        break;
    case KeyPress:
    case kButtonPressEvent:
    case FocusIn:
    case FocusOut:
        if (box->parent) queueEditBoxInput(box, box->parent, event);
        break;
    default:
        break;
    }
}

void handleEditBoxInput(EditBox* box, XEvent& event) {
    if (box->gone) return;
    switch (event.type) {
    case KeyPress:
        handleKey(box, event.xkey);
        break;
    case kButtonPressEvent:
        handlePress(box, event.xbutton);
        break;
    case FocusIn:
        if (focusChangeCounts(event.xfocus)) box->focused = true;
        break;
    case FocusOut:
        if (focusChangeCounts(event.xfocus)) loseFocus(box);
        break;
    default:
        break;
    }
}

void repaintEditBoxes(Window* window) {
    const std::vector<EditBox*> boxes = process.editBoxes;
    for (EditBox* box : boxes) {
        if (box->parent == window && box->damaged) render(box);
    }
}

void pressOutsideEditBoxes() {
    for (EditBox* box : process.editBoxes)
        loseFocus(box);
}

void notifyEditBox(EditBox* box, EditBoxEvent event) {
    if (box->handler) box->handler(box->owner, event);
}

void detachEditBoxes(Window* window) {
    for (EditBox* box : process.editBoxes) {
        if (box->parent == window) box->parent = nullptr;
    }
}

} // namespace x11_detail

EditBox* createEditBox(Window* parent, const Rect& area, const char* text,
                       const EditBoxStyle& style, EditBoxHandler handler, void* owner) {
    const int32_t width = area.right - area.left;
    const int32_t height = area.bottom - area.top;
    if (!parent || parent->gone || width <= 0 || height <= 0) return nullptr;
    Display* display = x11_detail::acquireDisplay();
    if (!display) return nullptr;
    auto* box = new EditBox{};
    box->handle = createBoxWindow(display, parent->handle, area);
    box->parent = parent;
    box->textCursor = XCreateFontCursor(display, XC_xterm);
    XDefineCursor(display, box->handle, box->textCursor);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, box->handle, &attributes);
    box->surface =
        cairo_xlib_surface_create(display, box->handle, attributes.visual, width, height);
    box->buffer = createMemoryDevice(width, height);
    box->fontFace = style.fontFace ? style.fontFace : "";
    box->style = style;
    box->style.fontFace = box->fontFace.c_str();
    box->font = createBoxFont(*box);
    box->text.reset(text ? text : "");
    box->handler = handler;
    box->owner = owner;
    XGetInputFocus(display, &box->previousFocus, &box->previousRevert);
    process.editBoxes.push_back(box);
    XMapWindow(display, box->handle);
    takeFocus(box);
    offerSelectedText(box, CurrentTime);
    render(box);
    return box;
}

void editBoxText(EditBox* box, char* text, size_t size) {
    if (!box || !text || size == 0) return;
    const std::string& content = box->text.content();
    const size_t count = std::min(size - 1, content.size());
    std::memcpy(text, content.data(), count);
    text[count] = '\0';
}

void destroyEditBox(EditBox* box) {
    if (!box) return;
    auto& boxes = process.editBoxes;
    boxes.erase(std::remove(boxes.begin(), boxes.end(), box), boxes.end());
    x11_detail::forgetEventsOf(box);
    Display* display = x11_detail::currentDisplay();
    giveFocusBack(display, box);
    x11_detail::giveUpSelections(display, box->handle);
    cairo_surface_destroy(box->surface);
    if (!box->gone) XDestroyWindow(display, box->handle);
    XFreeCursor(display, box->textCursor);
    XFlush(display);
    destroyMemoryDevice(box->buffer);
    destroyFont(box->font);
    delete box;
    x11_detail::releaseDisplay();
}

namespace x11 {

unsigned long nativeEditBox(EditBox* box) {
    return box && !box->gone ? box->handle : 0;
}

} // namespace x11
} // namespace platform
