// The tests' selection peer: owner and requestor of the X selections on a thread of its own.
#include "tests/platform/x11/selection_peer.h"

#include <X11/Xatom.h>

namespace x11_test {

SelectionPeer::SelectionPeer() {
    // start is the constructor's last step, so serve never sees text_, reply_ or answers_ before
    // they are built.
    start();
}

SelectionPeer::~SelectionPeer() {
    // Stopped here, before this class's members go, since serve reads them on the peer's thread;
    // the base destructor's stop then does nothing.
    stop();
}

void SelectionPeer::own(const std::string& selection, const std::string& text,
                        SelectionReply reply) {
    // Capturing by reference is enough: onPeerThread returns only after the command has run.
    onPeerThread([&] {
        text_ = text;
        // text_ and reply_ are written on the peer's thread, the only thread where answerRequest
        // reads them, so they take no lock.
        reply_ = reply;
        XSetSelectionOwner(display_, atom(selection), window_, CurrentTime);
    });
}

bool SelectionPeer::owns(const std::string& selection) {
    bool owner = false;
    onPeerThread([&] { owner = XGetSelectionOwner(display_, atom(selection)) == window_; });
    return owner;
}

void SelectionPeer::ask(const std::string& selection, const std::string& target) {
    onPeerThread([&] {
        // The owner is asked to put its answer in PEER_ANSWER on our window; ask does not wait,
        // and serve stores the answer when the SelectionNotify comes.
        XConvertSelection(display_, atom(selection), atom(target), atom("PEER_ANSWER"), window_,
                          CurrentTime);
    });
}

std::vector<std::string> SelectionPeer::answers() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A copy taken under the lock, since serve appends on the peer's thread.
    return answers_;
}

size_t SelectionPeer::requestsServed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requestsServed_;
}

void SelectionPeer::serve(const XEvent& event) {
    if (event.type == SelectionRequest) return answerRequest(event.xselectionrequest);
    if (event.type != SelectionNotify) return;
    // Read before locking, since readAnswer makes round trips to the server.
    const std::string answer = readAnswer(event.xselection);
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(answer);
}

std::string SelectionPeer::readAnswer(const XSelectionEvent& answer) {
    // A None property in the notify is the owner's refusal.
    if (answer.property == None) return "<refused>";
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads at most 1 << 16 four-byte units (256 KiB) of any type, and deletes the property so the
    // next answer to it starts afresh.
    XGetWindowProperty(display_, window_, answer.property, 0, 1 << 16, True, AnyPropertyType, &type,
                       &format, &count, &after, &data);
    std::string text;
    // Format 8 is taken as text; Xlib hands format 32 back as an array of long, read here as
    // atoms, so a TARGETS answer becomes names such as "TARGETS UTF8_STRING". Any other format
    // yields an empty string.
    if (data && format == 8) text.assign(reinterpret_cast<char*>(data), count);
    if (data && format == 32) {
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(display_, reinterpret_cast<Atom*>(data)[i]);
            text += (i ? " " : "") + std::string(name ? name : "?");
            if (name) XFree(name);
        }
    }
    if (data) XFree(data);
    return text;
}

void SelectionPeer::answerRequest(const XSelectionRequestEvent& request) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted before the Never check, so requests left unanswered still show in
        // requestsServed.
        ++requestsServed_;
    }
    // Never sends neither a property nor a notify, leaving the requestor waiting.
    if (reply_ == SelectionReply::Never) return;
    // The answer starts with the requestor's own property; the modes below set it to None to
    // refuse.
    XEvent notify = selectionNotify(request, request.property);
    XSelectionEvent& answer = notify.xselection;
    const bool utf8 = request.target == atom("UTF8_STRING");
    const bool latin1 = request.target == XA_STRING;
    std::string bytes = text_;
    Atom type = request.target;
    int format = 8;
    // Utf8 and Latin1Only refuse every other target, TARGETS included. Huge repeats the text until
    // it reaches 1 MiB: a 3-byte text gives 349526 copies, 1048578 bytes.
    switch (reply_) {
    case SelectionReply::Utf8:
        if (!utf8) answer.property = None;
        break;
    case SelectionReply::Latin1Only:
        if (!latin1) answer.property = None;
        break;
    case SelectionReply::Huge:
        bytes.clear();
        while (bytes.size() < (1u << 20))
            bytes += text_;
        break;
    case SelectionReply::WrongFormat:
        format = 32;
        break;
    case SelectionReply::WrongType:
        type = XA_INTEGER;
        break;
    case SelectionReply::Never:
        break;
    }
    if (answer.property != None) {
        // For format 32 XChangeProperty reads an array of long, so each byte of the text becomes
        // one 32-bit item; the element count is bytes.size() in both formats.
        std::vector<long> items(bytes.begin(), bytes.end());
        const auto* data = format == 8 ? reinterpret_cast<const unsigned char*>(bytes.data())
                                       : reinterpret_cast<const unsigned char*>(items.data());
        XChangeProperty(display_, request.requestor, request.property, type, format,
                        PropModeReplace, data, static_cast<int>(bytes.size()));
    }
    // With an empty event mask the event goes to the client that created the requestor window.
    XSendEvent(display_, request.requestor, False, NoEventMask, &notify);
}

} // namespace x11_test
