// What the stand-in frame of these tests records: the frame's own code arrives with the window
// layer, and until then views and containers see this one, which keeps the focus and modal view
// as the frame does and logs the calls that reach the window. When the frame's own code joins
// the core library, this stand-in leaves the test build.
#pragma once

#include <vector>

#include "toolkit/views/frame.h"

namespace toolkit_tests {

struct FrameLog {
    std::vector<toolkit::CRect> drawnRects;  // drawRect calls, frame coordinates
    std::vector<toolkit::CView*> drawnViews; // drawView calls
    std::vector<int32_t> editsBegun, editsEnded;
};

FrameLog& frameLog();

} // namespace toolkit_tests
