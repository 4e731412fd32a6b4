// Counting a drag's items from what its source offers. The types come with the enter message,
// or from the source's XdndTypeList when it offers more than three; a URI list is asked of the
// selection owner (the source) and read from a property of our window. The source is another
// program that may be slow, gone or hostile: the wait for its answer is bounded, the size read
// is bounded, and whatever does not fit is not counted.
#include "platform/x11/drag_items.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/x11/selection_transfer.h"
#include "platform/x11/xdnd.h"

namespace platform::x11_detail {
namespace {

// Far more types than any source offers; a longer list is read no further.
constexpr long kTypeListLimit = 256;
// The enter message's flag: the source offers more types than the message holds.
constexpr long kMoreTypes = 1;

std::vector<Atom> offeredTypes(Display* display, const XClientMessageEvent& enter) {
    std::vector<Atom> types;
    for (int i = 2; i < 5; ++i)
        if (enter.data.l[i]) types.push_back(static_cast<Atom>(enter.data.l[i]));
    if (!(enter.data.l[1] & kMoreTypes)) return types;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const auto source = static_cast<::Window>(enter.data.l[0]);
    // A source already destroyed fails here, with an error that our handler only counts.
    const int result =
        XGetWindowProperty(display, source, dragAtom(display, kXdndTypeList), 0, kTypeListLimit,
                           False, XA_ATOM, &type, &format, &count, &after, &data);
    if (result == Success && type == XA_ATOM && format == 32 && data) {
        // Xlib hands 32-bit items as longs.
        const auto* listed = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count; ++i)
            types.push_back(static_cast<Atom>(listed[i]));
    }
    if (data) XFree(data);
    return types;
}

bool offersText(Display* display, const std::vector<Atom>& types) {
    const DragAtom textTypes[] = {kTextPlain, kTextPlainUtf8, kUtf8String, kString, kText};
    return std::any_of(std::begin(textTypes), std::end(textTypes), [&](DragAtom text) {
        return std::find(types.begin(), types.end(), dragAtom(display, text)) != types.end();
    });
}

// The source's URI list, converted from the drag's selection into a property of our window,
// when it fits whole within the limit.
bool fetchUriList(Display* display, ::Window target, std::vector<char>& bytes) {
    const SelectionFetch fetch{dragAtom(display, kXdndSelection), dragAtom(display, kUriList),
                               dragAtom(display, kDropData),      CurrentTime,
                               kDragDataWaitMilliseconds,         kDragDataLimit};
    std::optional<SelectionData> list = fetchSelection(display, target, fetch);
    if (!list || !list->whole) return false;
    bytes = std::move(list->bytes);
    return true;
}

bool isSchemeCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// A URI begins with its scheme: a letter, then letters, digits, +, - or ., then a colon.
bool beginsWithScheme(const char* line, size_t length) {
    if (length == 0 || !std::isalpha(static_cast<unsigned char>(line[0]))) return false;
    size_t i = 1;
    while (i < length && isSchemeCharacter(line[i]))
        ++i;
    return i < length && line[i] == ':';
}

} // namespace

int32_t countUris(const char* list, size_t size) {
    if (!list) return 0;
    const char* end = std::find(list, list + size, '\0');
    int32_t count = 0;
    for (const char* line = list; line < end;) {
        const char* lineEnd = std::find(line, end, '\n');
        // Lines end in CR LF, or in LF alone from sources that do not follow the format.
        count += beginsWithScheme(line, static_cast<size_t>(lineEnd - line));
        line = lineEnd < end ? lineEnd + 1 : end;
    }
    return count;
}

int32_t countDragItems(Display* display, ::Window target, const XClientMessageEvent& enter) {
    const std::vector<Atom> types = offeredTypes(display, enter);
    if (offersText(display, types)) return 1;
    const Atom uriList = dragAtom(display, kUriList);
    if (std::find(types.begin(), types.end(), uriList) == types.end()) return 0;
    std::vector<char> bytes;
    if (!fetchUriList(display, target, bytes)) return 0;
    return countUris(bytes.data(), bytes.size());
}

} // namespace platform::x11_detail
