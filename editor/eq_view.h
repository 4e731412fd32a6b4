// The section labels: two rules with end ticks, each broken by a caption, above the row of
// frequency knobs and the row of Q knobs. It lies over the whole window, drawn after every
// control, and never takes a mouse press (its creator switches the mouse off).
#pragma once

#include "toolkit/views/view.h"

class EQView : public toolkit::CView {
  public:
    explicit EQView(const toolkit::CRect& size);
    ~EQView() override;

    void draw(toolkit::CDrawContext* context) override;
};
