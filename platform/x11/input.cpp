// Pointer, buttons and modifiers read from the server at the moment of asking, so a control's
// tracking loop sees the button come up without any event being handled.
#include "platform/x11/xlib.h"

#include "platform/system.h"
#include "platform/x11/display.h"
#include "platform/x11/events.h"
#include "platform/x11/process_state.h"

#include <algorithm>

namespace platform {
namespace {

struct Pointer {
    Point screen;
    unsigned int mask;
};

Pointer queryPointer(Display* display) {
    ::Window root = 0;
    ::Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX,
                  &windowY, &mask);
    return Pointer{Point{rootX, rootY}, mask};
}

// Physical button i + 1 reports as the logical button map[i]. The state mask holds logical
// buttons; the contract asks for physical ones, swapped back by the toolkit when the user
// swapped them.
struct ButtonMap {
    unsigned char logical[3] = {1, 2, 3};
};

Bool isPointerMappingChange(Display*, XEvent* event, XPointer) {
    return event->type == MappingNotify && event->xmapping.request == MappingPointer;
}

// A round trip saved on every pass of a control's tracking loop: the map is kept until the
// server reports a change of the pointer mapping, which the reading of events notes. Asked on
// its own, whether the buttons are swapped, a change the server has already sent counts at
// once, without a round trip.
ButtonMap buttonMap(Display* display, bool lookForChange) {
    x11_detail::Connection& connection = x11_detail::process.connection;
    if (lookForChange) {
        XEvent change;
        while (XCheckIfEvent(display, &change, isPointerMappingChange, nullptr))
            x11_detail::followMappingChange(change.xmapping);
    }
    if (!connection.buttonMapKnown) {
        unsigned char map[32];
        const int count = XGetPointerMapping(display, map, sizeof map);
        for (int i = 0; i < 3; ++i)
            connection.buttonMap[i] = i < count ? map[i] : static_cast<unsigned char>(i + 1);
        connection.buttonMapKnown = true;
    }
    ButtonMap buttons;
    std::copy(connection.buttonMap, connection.buttonMap + 3, buttons.logical);
    return buttons;
}

bool logicalButtonDown(unsigned int mask, unsigned char logical) {
    return logical >= 1 && logical <= 5 && (mask & (Button1Mask << (logical - 1))) != 0;
}

} // namespace

namespace x11_detail {

InputState inputStateFromMask(Display* display, unsigned int mask) {
    const ButtonMap buttons = buttonMap(display, false);
    InputState state{};
    state.primaryButton = logicalButtonDown(mask, buttons.logical[0]);
    state.middleButton = logicalButtonDown(mask, buttons.logical[1]);
    state.secondaryButton = logicalButtonDown(mask, buttons.logical[2]);
    state.shift = (mask & ShiftMask) != 0;
    state.control = (mask & ControlMask) != 0;
    state.alt = (mask & Mod1Mask) != 0;
    return state;
}

} // namespace x11_detail

InputState inputState() {
    x11_detail::HeldConnection query;
    if (!query.display()) return InputState{};
    return x11_detail::inputStateFromMask(query.display(), queryPointer(query.display()).mask);
}

// Left-handed users map the first physical button to the third logical one.
bool buttonsSwapped() {
    x11_detail::HeldConnection query;
    return query.display() && buttonMap(query.display(), true).logical[0] == Button3;
}

Point pointerScreenPosition() {
    x11_detail::HeldConnection query;
    return query.display() ? queryPointer(query.display()).screen : Point{0, 0};
}

} // namespace platform
