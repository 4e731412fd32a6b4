// The edit boxes' share of the X selections, as desktop text fields use them: the selected
// text offered as PRIMARY, copied and cut text offered as CLIPBOARD, both answered to other
// programs while the box that owns them lives and given up when it ends, and pasting either
// one with a bounded wait for its owner.
#pragma once

#include "platform/x11/xlib.h"

#include <cstdint>
#include <string>

namespace platform::x11_detail {

enum class Selection { Primary, Clipboard };

// The longest wait for a selection's owner when pasting, and the most of its answer read.
constexpr uint32_t kPasteWaitMilliseconds = 500;
constexpr size_t kPasteLimit = 1 << 16;

// Makes our window `owner` the owner of the selection, offering `text` (Windows-1252).
void offerSelection(Display* display, ::Window owner, Selection which, const std::string& text,
                    Time time);
// Answers another program's request for a selection one of our windows owns.
void answerSelectionRequest(Display* display, const XSelectionRequestEvent& request);
// Another program took the selection over.
void selectionTaken(Display* display, const XSelectionClearEvent& clear);
// Gives up every selection `owner` holds: it is going.
void giveUpSelections(Display* display, ::Window owner);

// The selection's text in Windows-1252 (UTF8_STRING asked first, then STRING), with what the
// code page cannot hold left out; empty when its owner refuses, is silent or answers with
// something else than text. Our own offer is taken directly.
std::string pasteSelection(Display* display, ::Window requestor, Selection which, Time time);

} // namespace platform::x11_detail
