// Asking another program for a selection's data: the X selection protocol's requestor side,
// shared by the drop target (a drag's URI list) and the edit boxes (pasting). The owner is
// another program that may be slow, gone or hostile: the wait for its answer is bounded and so
// is the size read.
#pragma once

#include "platform/x11/xlib.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::x11_detail {

struct SelectionFetch {
    Atom selection;
    Atom target;   // the type asked for
    Atom property; // of our window, where the owner writes its answer
    Time time;     // of the user's action that asked
    uint32_t waitMilliseconds;
    size_t limit; // the most bytes read
};

struct SelectionData {
    Atom type = None;
    std::vector<char> bytes;
    bool whole = false; // false when the data went on beyond the limit
};

// The owner's answer in `requestor`'s property, which is deleted after reading: 8-bit data
// only. Nothing when the owner refuses, does not answer in time, or answers in pieces (INCR,
// which is not followed). `answered`, when given, tells whether the owner answered in time.
std::optional<SelectionData> fetchSelection(Display* display, ::Window requestor,
                                            const SelectionFetch& fetch, bool* answered = nullptr);

} // namespace platform::x11_detail
