// A frame that records what reaches the window from the views below it: the rectangles drawn
// through drawRect and the views drawn through drawView, then does what the frame does.
#pragma once

#include <vector>

#include "toolkit/views/frame.h"

namespace toolkit_tests {

struct FrameLog {
    std::vector<toolkit::CRect> drawnRects;  // drawRect calls, frame coordinates
    std::vector<toolkit::CView*> drawnViews; // drawView calls
};

class RecordingFrame : public toolkit::CFrame {
  public:
    RecordingFrame(const toolkit::CRect& size, void* systemWindow,
                   toolkit::EditorConnection* editor)
        : CFrame(size, systemWindow, editor) {}

    void drawRect(toolkit::CDrawContext* context, const toolkit::CRect& updateRect) override {
        log.drawnRects.push_back(updateRect);
        CFrame::drawRect(context, updateRect);
    }
    void drawView(toolkit::CView* view) override {
        log.drawnViews.push_back(view);
        CFrame::drawView(view);
    }

    FrameLog log;
};

} // namespace toolkit_tests
