// The double-click time. X itself keeps none: desktops publish it through their XSETTINGS
// manager, the owner of the _XSETTINGS_S<screen> selection, in the _XSETTINGS_SETTINGS property
// of the manager's window. Without a manager, or with a setting that makes no sense, the time
// is the 400 ms that toolkits settle on.
#include "platform/x11/xlib.h"

#include <X11/Xatom.h>

#include <string>

#include "platform/system.h"
#include "platform/x11/display.h"
#include "platform/x11/process_state.h"
#include "platform/x11/xsettings.h"

namespace platform {
namespace {

constexpr uint32_t kWithoutManager = 400;
// Anything longer is no double click; such a value is taken as not set.
constexpr int32_t kLongest = 5000;
// Settings properties hold a few kilobytes; more than this is not read.
constexpr long kMostPropertyWords = 16384;

// Every control asks when it is made: the atoms are asked for only until the server has them.
Atom knownAtom(Display* display, Atom& known, const char* name) {
    if (known == None) known = XInternAtom(display, name, True);
    return known;
}

std::optional<int32_t> publishedDoubleClickTime(Display* display) {
    x11_detail::Connection& connection = x11_detail::process.connection;
    const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(display));
    const Atom selectionAtom = knownAtom(display, connection.settingsSelection, selection.c_str());
    const Atom settingsAtom =
        knownAtom(display, connection.settingsProperty, "_XSETTINGS_SETTINGS");
    if (selectionAtom == None || settingsAtom == None) return std::nullopt;
    const ::Window manager = XGetSelectionOwner(display, selectionAtom);
    if (manager == None) return std::nullopt;
    // The manager may quit between the two requests: the property read then fails with an
    // error that our handler counts, and the answer is "not published".
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* bytes = nullptr;
    const int status =
        XGetWindowProperty(display, manager, settingsAtom, 0, kMostPropertyWords, False,
                           settingsAtom, &type, &format, &count, &remaining, &bytes);
    std::optional<int32_t> time;
    if (status == Success && bytes && type == settingsAtom && format == 8) {
        time = x11_detail::findIntegerSetting(bytes, count, "Net/DoubleClickTime");
    }
    if (bytes) XFree(bytes);
    return time;
}

} // namespace

uint32_t doubleClickTime() {
    x11_detail::HeldConnection connection;
    if (!connection.display()) return kWithoutManager;
    const std::optional<int32_t> time = publishedDoubleClickTime(connection.display());
    return time && *time > 0 && *time <= kLongest ? static_cast<uint32_t>(*time) : kWithoutManager;
}

} // namespace platform
