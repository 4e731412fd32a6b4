/*
 * Holds the title's state: each begun gesture adds its index, each change or matched end moves the
 * linger deadline, and text() shows the parameter while any gesture is open or until that
 * deadline.
 */
#include "tools/host/design/editing_title.h"

#include <algorithm>

void EditingTitle::gestureBegins(int32_t index, const std::string& described) {
    openGestures.push_back(index);
    parameter = described;
}

void EditingTitle::valueChanged(const std::string& described, Clock::time_point now) {
    parameter = described;
    shownUntil = now + kLinger;
}

void EditingTitle::gestureEnds(int32_t index, Clock::time_point now) {
    // An end without a beginning ends nothing.
    const auto open = std::find(openGestures.begin(), openGestures.end(), index);
    if (open == openGestures.end()) return;
    openGestures.erase(open);
    shownUntil = now + kLinger;
}

std::string EditingTitle::text(Clock::time_point now) const {
    // A gesture ended at time t keeps the parameter shown until t + 1500 ms.
    if (parameter.empty() || (openGestures.empty() && now >= shownUntil)) return name;
    return name + " \u2014 " + parameter;
}
