// The current mouse buttons and modifier keys, read from the platform.
#include "platform/platform.h"
#include "toolkit/graphics/draw_context.h"
#include "toolkit/process_state.h"

namespace toolkit {

// Reads the platform's input state at the moment of the call.
MouseButtons CDrawContext::getMouseButtons() {
    return mouseButtonsFrom(platform::inputState());
}

// With buttonsSwapped set, a pressed primary button is reported as kButtonRight and the secondary
// as kButtonLeft; kModExtra is never set here.
MouseButtons mouseButtonsFrom(const platform::InputState& state) {
    MouseButtons buttons = 0;
    if (state.primaryButton) buttons |= buttonsSwapped ? kButtonRight : kButtonLeft;
    if (state.middleButton) buttons |= kButtonMiddle;
    if (state.secondaryButton) buttons |= buttonsSwapped ? kButtonLeft : kButtonRight;
    if (state.shift) buttons |= kModShift;
    if (state.control) buttons |= kModControl;
    if (state.alt) buttons |= kModAlt;
    return buttons;
}

} // namespace toolkit
