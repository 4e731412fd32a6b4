// How many items a drag carries: one for text, else the number of URIs in the source's
// text/uri-list, fetched with a bounded wait because the source is another program.
#pragma once

#include "platform/x11/xlib.h"

#include <cstddef>
#include <cstdint>

namespace platform::x11_detail {

// The longest wait for the source's data, and the most of it read.
constexpr uint32_t kDragDataWaitMilliseconds = 250;
constexpr size_t kDragDataLimit = 1 << 20;

// The items of the drag that `enter` (an XdndEnter message for our window `target`) announces.
// 0 when the source offers neither text nor a URI list, or its list cannot be had whole in time.
int32_t countDragItems(Display* display, ::Window target, const XClientMessageEvent& enter);

// The URIs of a text/uri-list: lines that begin with a scheme and a colon; comment lines (#),
// blank lines and anything else are not counted. The list ends at its size or its first NUL.
int32_t countUris(const char* list, size_t size);

} // namespace platform::x11_detail
