// The one X connection that all our windows share: opened with the first user, closed when the
// last one goes, so a host that opens and closes editors keeps no connection of ours around.
#pragma once

#include "platform/x11/xlib.h"

#include <cstdint>

namespace platform::x11_detail {

// The connection, opened when nobody held it; null when no X server answers.
Display* acquireDisplay();
// Gives back one acquireDisplay; the last one closes the connection.
void releaseDisplay();
// The connection while someone holds it, else null.
Display* currentDisplay();

// Holds the connection for one query; opens one for the moment when no window of ours exists.
class HeldConnection {
  public:
    HeldConnection() : display_(acquireDisplay()) {}
    ~HeldConnection() {
        if (display_) releaseDisplay();
    }
    HeldConnection(const HeldConnection&) = delete;
    HeldConnection& operator=(const HeldConnection&) = delete;
    Display* display() const { return display_; }

  private:
    Display* display_;
};

// X errors on our connection are counted, never fatal: the host may destroy our windows under
// us at any time. Compare two counts around a request (after XSync) to see whether it failed.
uint64_t errorCount();

} // namespace platform::x11_detail
