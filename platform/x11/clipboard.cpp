// The selection protocol's owner side for our edit boxes, and pasting through its requestor
// side. A box's text is small (at most 255 characters), so every answer fits in one property.
#include "platform/x11/clipboard.h"

#include <X11/Xatom.h>

#include <optional>

#include "platform/cairo/windows1252.h"
#include "platform/x11/process_state.h"
#include "platform/x11/selection_transfer.h"
#include "platform/x11/xdnd.h"

namespace platform::x11_detail {
namespace {

// PRIMARY is a predefined atom. CLIPBOARD has none, so it is interned through the shared atom
// table.
Atom atomOf(Display* display, Selection which) {
    return which == Selection::Primary ? XA_PRIMARY : dragAtom(display, kClipboard);
}

// There is one offer per selection for the whole process, shared by every edit box. A box that
// offers replaces the previous box's text.
OfferedSelection& offerOf(Selection which) {
    return which == Selection::Primary ? process.primary : process.clipboard;
}

// Our offer of the selection named by `atom`, or null when we do not own it.
OfferedSelection* offerNamed(Display* display, Atom atom) {
    for (Selection which : {Selection::Primary, Selection::Clipboard}) {
        OfferedSelection& offer = offerOf(which);
        // An offer whose owner is None has been cleared or refused by the server, so it answers
        // nothing.
        if (atomOf(display, which) == atom && offer.owner != None) return &offer;
    }
    return nullptr;
}

void writeText(Display* display, const XSelectionRequestEvent& request, Atom property, Atom type,
               const std::string& bytes) {
    // This uses format 8 and replaces whatever the requestor's property held. One request is
    // enough because the text is small.
    XChangeProperty(display, request.requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
}

// Writes the text in the form the requestor asked for; false for a form we do not give.
bool writeAnswer(Display* display, const XSelectionRequestEvent& request, Atom property,
                 const std::string& text) {
    const Atom utf8 = dragAtom(display, kUtf8String);
    // TARGETS lists the four forms this function answers, as 32-bit atoms. TARGETS itself is among
    // them.
    if (request.target == dragAtom(display, kTargets)) {
        const Atom targets[] = {dragAtom(display, kTargets), utf8, dragAtom(display, kString),
                                dragAtom(display, kText)};
        XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), 4);
    } else if (request.target == utf8 || request.target == dragAtom(display, kText)) {
        // TEXT leaves the encoding to the owner and is answered as UTF-8.
        writeText(display, request, property, utf8, cairo_detail::utf8FromWindows1252(text));
    } else if (request.target == dragAtom(display, kString)) {
        writeText(display, request, property, XA_STRING, cairo_detail::latin1FromWindows1252(text));
    } else {
        return false;
    }
    return true;
}

std::string textOf(Display* display, const SelectionData& data) {
    const std::string bytes(data.bytes.begin(), data.bytes.end());
    if (data.type == dragAtom(display, kUtf8String))
        return cairo_detail::windows1252FromUtf8(bytes);
    // Any other type, such as a format the owner chose on its own, yields no text.
    if (data.type == XA_STRING) return cairo_detail::windows1252FromLatin1(bytes);
    return {};
}

} // namespace

void offerSelection(Display* display, ::Window owner, Selection which, const std::string& text,
                    Time time) {
    OfferedSelection& offer = offerOf(which);
    offer.text = text;
    // If this window already owns the selection, the new text is enough and the server is not
    // asked again.
    if (offer.owner == owner) return;
    const Atom selection = atomOf(display, which);
    XSetSelectionOwner(display, selection, owner, time);
    // The server ignores an ownership request whose time is older than the selection's last
    // change. Reading the owner back catches that case, and the offer is then marked as not held.
    offer.owner = XGetSelectionOwner(display, selection) == owner ? owner : None;
}

// A requestor that names no property is an old client: the answer goes under the target's name.
void answerSelectionRequest(Display* display, const XSelectionRequestEvent& request) {
    XSelectionEvent answer{};
    answer.type = SelectionNotify;
    answer.display = display;
    answer.requestor = request.requestor;
    answer.selection = request.selection;
    answer.target = request.target;
    answer.time = request.time;
    const Atom property = request.property != None ? request.property : request.target;
    const OfferedSelection* offer = offerNamed(display, request.selection);
    // The request must name the window that holds our offer. A request that reached a window which
    // no longer owns the selection is refused.
    const bool ours = offer && offer->owner == request.owner;
    answer.property =
        ours && writeAnswer(display, request, property, offer->text) ? property : None;
    XEvent event{};
    event.xselection = answer;
    XSendEvent(display, request.requestor, False, NoEventMask, &event);
    // The answer is flushed at once, because the requestor is waiting for it and nothing else may
    // flush the connection soon.
    XFlush(display);
}

// Only the offer whose window and selection both match the clear event is dropped. The other
// selection's offer stays.
void selectionTaken(Display* display, const XSelectionClearEvent& clear) {
    for (Selection which : {Selection::Primary, Selection::Clipboard}) {
        OfferedSelection& offer = offerOf(which);
        if (offer.owner == clear.window && atomOf(display, which) == clear.selection)
            offer = OfferedSelection{};
    }
}

void giveUpSelections(Display* display, ::Window owner) {
    for (Selection which : {Selection::Primary, Selection::Clipboard}) {
        OfferedSelection& offer = offerOf(which);
        if (offer.owner != owner) continue;
        const Atom selection = atomOf(display, which);
        // Ownership is released only while the server still names this window. Otherwise the
        // release would take the selection away from whichever program holds it now.
        if (XGetSelectionOwner(display, selection) == owner)
            XSetSelectionOwner(display, selection, None, CurrentTime);
        offer = OfferedSelection{};
    }
}

std::string pasteSelection(Display* display, ::Window requestor, Selection which, Time time) {
    const Atom selection = atomOf(display, which);
    const OfferedSelection& offer = offerOf(which);
    // If we still own the selection, the text comes from memory without asking the server or
    // waiting for our own answer.
    if (offer.owner != None && XGetSelectionOwner(display, selection) == offer.owner)
        return offer.text;
    // An owner that refuses UTF-8 is asked for Latin-1; a silent one costs one wait, not two.
    for (DragAtom type : {kUtf8String, kString}) {
        const SelectionFetch fetch{
            selection, dragAtom(display, type), dragAtom(display, kPasteData),
            time,      kPasteWaitMilliseconds,  kPasteLimit};
        bool answered = false;
        if (std::optional<SelectionData> data =
                fetchSelection(display, requestor, fetch, &answered))
            return textOf(display, *data);
        // If the owner did not answer within the wait, it is not asked again for STRING. For
        // example, a refused UTF-8 request sets answered and goes on to STRING, while a silent
        // owner ends the loop after one 500 ms wait.
        if (!answered) break;
    }
    return {};
}

} // namespace platform::x11_detail
