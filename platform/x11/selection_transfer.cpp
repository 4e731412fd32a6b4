/*
 * Asks another program for a selection and reads its answer. fetchSelection first drops stale
 * SelectionNotify answers and clears the property, then sends the conversion request and waits,
 * with a time limit, for an answer naming this selection. Only then does it read up to the byte
 * limit from the property. The property is cleared before the request and deleted again after
 * reading, so each fetch starts from an empty property.
 */
#include "platform/x11/selection_transfer.h"

#include <poll.h>

#include <algorithm>

#include "platform/system.h"
#include "platform/x11/xdnd.h"

namespace platform::x11_detail {
namespace {

// Answers to an earlier request that came after its wait ended must not pass for this one's.
void dropStaleAnswers(Display* display, ::Window requestor) {
    XEvent stale;
    while (XCheckTypedWindowEvent(display, requestor, SelectionNotify, &stale)) {
    }
}

// Waits for the owner's answer to our request, leaving every other event queued for the
// dispatch that reads it.
bool awaitAnswer(Display* display, ::Window requestor, const SelectionFetch& fetch,
                 XSelectionEvent& answer) {
    const uint32_t start = tickCount();
    for (;;) {
        XEvent event;
        while (XCheckTypedWindowEvent(display, requestor, SelectionNotify, &event)) {
            // Answers for another selection are taken off the queue and thrown away.
            if (event.xselection.selection != fetch.selection) continue;
            answer = event.xselection;
            return true;
        }
        // Unsigned subtraction keeps the elapsed time right even when the tick count wraps between
        // start and now.
        const uint32_t waited = tickCount() - start;
        if (waited >= fetch.waitMilliseconds) return false;
        // Short slices: Xlib may hold read data that poll cannot see.
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        // Each wait is at most 10 ms: with 25 ms left it waits 10, then checks Xlib's queue again.
        poll(&connection, 1,
             static_cast<int>(std::min<uint32_t>(fetch.waitMilliseconds - waited, 10)));
    }
}

std::optional<SelectionData> readAnswer(Display* display, ::Window requestor,
                                        const SelectionFetch& fetch) {
    SelectionData answer;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length is asked in 32-bit units, rounded up: a limit of 10 bytes asks for 3 units, which
    // is 12 bytes.
    const long longs = static_cast<long>((fetch.limit + 3) / 4);
    const int result =
        XGetWindowProperty(display, requestor, fetch.property, 0, longs, False, AnyPropertyType,
                           &answer.type, &format, &count, &after, &data);
    XDeleteProperty(display, requestor, fetch.property);
    const bool usable =
        result == Success && data && format == 8 && answer.type != dragAtom(display, kIncr);
    if (usable) {
        const size_t kept = std::min<size_t>(count, fetch.limit);
        answer.bytes.assign(data, data + kept);
        // Whole only when the server held nothing more and the limit cut nothing off.
        answer.whole = after == 0 && kept == count;
    }
    if (data) XFree(data);
    if (!usable) return std::nullopt;
    return answer;
}

} // namespace

std::optional<SelectionData> fetchSelection(Display* display, ::Window requestor,
                                            const SelectionFetch& fetch, bool* answered) {
    dropStaleAnswers(display, requestor);
    XDeleteProperty(display, requestor, fetch.property);
    XConvertSelection(display, fetch.selection, fetch.target, fetch.property, requestor,
                      fetch.time);
    XFlush(display);
    XSelectionEvent answer{};
    const bool inTime = awaitAnswer(display, requestor, fetch, answer);
    // This reports only whether an answer came in time; a refusal still counts as answered.
    if (answered) *answered = inTime;
    // A property of None is the owner's refusal to convert.
    if (!inTime || answer.property == None) return std::nullopt;
    return readAnswer(display, requestor, fetch);
}

} // namespace platform::x11_detail
