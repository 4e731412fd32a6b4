// The tests' drag source: its own connection and window, served by its own thread.
#include "tests/platform/x11/drag_source.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include <algorithm>

namespace x11_test {

// The source owns XdndSelection before `start()`, so targets' data requests reach this connection
// once serving begins.
DragSource::DragSource() {
    XSetSelectionOwner(display_, atom("XdndSelection"), window_, CurrentTime);
    start();
}

// `stop()` runs before the members `serve` uses are destroyed.
DragSource::~DragSource() {
    stop();
}

// Selection requests go to `answerRequest`. Of client messages, only 32-bit XdndStatus and
// XdndFinished are recorded, and everything else is ignored.
void DragSource::serve(const XEvent& event) {
    if (event.type == SelectionRequest) return answerRequest(event.xselectionrequest);
    if (event.type != ClientMessage || event.xclient.format != 32) return;
    const XClientMessageEvent& message = event.xclient;
    const bool status = message.message_type == atom("XdndStatus");
    if (!status && message.message_type != atom("XdndFinished")) return;
    TargetAnswer answer{status ? "XdndStatus" : "XdndFinished", {}, ""};
    std::copy(message.data.l, message.data.l + 5, answer.data);
    // The action sits in l[4] of a status but in l[2] of a finished message. None leaves `action`
    // empty.
    const Atom action = static_cast<Atom>(status ? message.data.l[4] : message.data.l[2]);
    if (action != None) {
        char* name = XGetAtomName(display_, action);
        // A failed name lookup is recorded as "?".
        answer.action = name ? name : "?";
        if (name) XFree(name);
    }
    // Locked because the test's thread reads `answers_` through `answers()` while this thread
    // appends.
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(answer);
}

// The reply is prepared as a refusal (property None). Only text/uri-list requests are counted and
// may fill it in, so every other target is refused.
void DragSource::answerRequest(const XSelectionRequestEvent& request) {
    XEvent notify = selectionNotify(request, None);
    XSelectionEvent& answer = notify.xselection;
    if (request.target == atom("text/uri-list")) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++dataRequests_;
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(uriList_.data());
        const int size = static_cast<int>(uriList_.size());
        switch (reply_) {
        case DataReply::Never:
            // Returning skips `XSendEvent`, so the requestor gets no notification at all.
            return;
        case DataReply::Refused:
            break;
        case DataReply::Whole:
            XChangeProperty(display_, request.requestor, request.property, request.target, 8,
                            PropModeReplace, bytes, size);
            answer.property = request.property;
            break;
        case DataReply::InPieces: {
            const long total = size;
            // Announces an incremental transfer: INCR as the type, with the total size as one
            // 32-bit item.
            XChangeProperty(display_, request.requestor, request.property, atom("INCR"), 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(&total), 1);
            answer.property = request.property;
            break;
        }
        case DataReply::WrongFormat: {
            // Each byte is widened to a long and sent as format 32.
            std::vector<long> items(uriList_.begin(), uriList_.end());
            XChangeProperty(display_, request.requestor, request.property, request.target, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(items.data()),
                            static_cast<int>(items.size()));
            answer.property = request.property;
            break;
        }
        }
    }
    XSendEvent(display_, request.requestor, False, NoEventMask, &notify);
}

void DragSource::offer(std::vector<std::string> types, std::string uriList, DataReply reply) {
    onPeerThread([&] {
        types_ = std::move(types);
        uriList_ = std::move(uriList);
        reply_ = reply;
    });
}

::Window DragSource::targetAt(int x, int y, long* version) {
    ::Window found = 0;
    long foundVersion = 0;
    // Walks down from the root, translating the point into each window and stepping into the child
    // that contains it until there is none. A later XdndAware hit overwrites an earlier one, so
    // the deepest aware window wins. Example: root, then a frame without it, then a window with
    // version 5, then a child without it: the version-5 window is returned.
    onPeerThread([&] {
        const ::Window root = DefaultRootWindow(display_);
        ::Window current = root;
        for (;;) {
            int inside = 0;
            int insideY = 0;
            ::Window child = None;
            if (!XTranslateCoordinates(display_, root, current, x, y, &inside, &insideY, &child) ||
                child == None)
                break;
            current = child;
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(display_, current, atom("XdndAware"), 0, 1, False, XA_ATOM, &type,
                               &format, &count, &after, &data);
            if (data && count == 1 && format == 32) {
                found = current;
                foundVersion = *reinterpret_cast<long*>(data);
            }
            if (data) XFree(data);
        }
    });
    // Stays 0, as does the returned window, when no window on the path is aware.
    if (version) *version = foundVersion;
    return found;
}

void DragSource::enter(::Window target, long version) {
    onPeerThread([&] {
        std::vector<Atom> types;
        for (const std::string& type : types_)
            types.push_back(atom(type));
        // Only three types fit in XdndEnter. With more, the full list goes into XdndTypeList and
        // bit 0 of l[1] is set. Otherwise a list left from an earlier drag is deleted.
        const bool more = types.size() > 3;
        if (more) {
            XChangeProperty(display_, window_, atom("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(types.data()),
                            static_cast<int>(types.size()));
        } else {
            XDeleteProperty(display_, window_, atom("XdndTypeList"));
        }
        // Pads with None when there are fewer than three types, or keeps only the first three when
        // there are more.
        types.resize(3, None);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = target;
        event.xclient.message_type = atom("XdndEnter");
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(window_);
        // The version goes in the top byte: version 5 with four types gives (5 << 24) | 1.
        event.xclient.data.l[1] = version << 24 | (more ? 1 : 0);
        for (int i = 0; i < 3; ++i)
            event.xclient.data.l[2 + i] = static_cast<long>(types[i]);
        XSendEvent(display_, target, False, NoEventMask, &event);
    });
}

void DragSource::moveTo(::Window target, int x, int y) {
    onPeerThread([&] {
        XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
        // Syncs so the server has moved the pointer before XdndPosition arrives.
        XSync(display_, False);
    });
    // x goes in the high 16 bits and y in the low: (300, 200) gives 300 << 16 | 200 = 19661000.
    // The action proposed is copy.
    send(target, "XdndPosition", static_cast<long>(window_), 0, (x & 0xFFFF) << 16 | (y & 0xFFFF),
         CurrentTime, static_cast<long>(atom("XdndActionCopy")));
}

void DragSource::leave(::Window target) {
    send(target, "XdndLeave", static_cast<long>(window_));
}

void DragSource::drop(::Window target) {
    send(target, "XdndDrop", static_cast<long>(window_), 0, CurrentTime);
}

void DragSource::send(::Window target, const std::string& type, long l0, long l1, long l2, long l3,
                      long l4) {
    onPeerThread([&] {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = target;
        event.xclient.message_type = atom(type);
        event.xclient.format = 32;
        const long data[5] = {l0, l1, l2, l3, l4};
        std::copy(data, data + 5, event.xclient.data.l);
        // With an empty event mask, the message goes to the client that created `target`.
        XSendEvent(display_, target, False, NoEventMask, &event);
    });
}

void DragSource::destroyWindow() {
    onPeerThread([&] { XDestroyWindow(display_, window_); });
}

// Returns a copy taken under the lock, so the caller reads it while `serve` keeps appending.
std::vector<TargetAnswer> DragSource::answers() {
    std::lock_guard<std::mutex> lock(mutex_);
    return answers_;
}

size_t DragSource::answerCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return answers_.size();
}

void DragSource::clearAnswers() {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.clear();
}

size_t DragSource::dataRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return dataRequests_;
}

} // namespace x11_test
