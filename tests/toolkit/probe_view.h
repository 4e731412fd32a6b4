// A view that records what reaches it and, when drawn, fills its whole rectangle (beyond the
// clip the container sets) with its colour, so tests can see clipping and order.
#pragma once

#include <string>
#include <vector>

#include "toolkit/views/drag_container.h"
#include "toolkit/views/view_container.h"

namespace toolkit_tests {

// Test view that appends the name of each handler it receives to `events` and keeps that call's
// arguments in public fields, so a test can check which handlers ran, in what order and with what
// input. Tests set `colour`, `spill` and `keyAnswer` before driving input to choose what drawing
// paints and what a key press answers. Drawing paints the view's rectangle, widened by `spill` on
// each side, in `colour`. The destructor increments an optional counter so a test can check that
// the view was deleted.
class ProbeView : public toolkit::CView {
  public:
    // `destroyed` may be null; when given, the caller keeps the counter alive for as long as this
    // view lives.
    explicit ProbeView(const toolkit::CRect& size, std::string name = "probe",
                       int* destroyed = nullptr)
        : CView(size), name(std::move(name)), destroyed(destroyed) {}
    ~ProbeView() override {
        if (destroyed) ++*destroyed;
    }

    using CView::onWheel;
    void draw(toolkit::CDrawContext* context) override {
        events.push_back("draw");
        context->setFillColor(colour);
        // fillRect leaves out the first row and column: start one further up and left.
        toolkit::CRect all(size.left - 1 - spill, size.top - 1 - spill, size.right + spill,
                           size.bottom + spill);
        // Example: size (10, 20)-(30, 40) with spill 2 fills (7, 17)-(32, 42).
        context->fillRect(all);
        // Clears the dirty flag itself, as a drawn view is expected to.
        setDirty(false);
    }
    void drawRect(toolkit::CDrawContext* context, const toolkit::CRect& update) override {
        events.push_back("drawRect");
        lastUpdate = update;
        // Logs and records the update rectangle first, then lets the base class do the drawing.
        CView::drawRect(context, update);
    }
    void onMouseDown(toolkit::CDrawContext*, toolkit::CPoint& where,
                     toolkit::MouseButtons buttons) override {
        events.push_back("mouse");
        lastWhere = where;
        lastButtons = buttons;
    }
    int32_t onKeyDown(KeyRecord&) override {
        events.push_back("key");
        return keyAnswer;
    }
    bool onWheel(toolkit::CDrawContext* context, const toolkit::CPoint& where,
                 toolkit::CMouseWheelAxis, float distance) override {
        events.push_back("wheel");
        lastWhere = where;
        lastDistance = distance;
        // (-1, -1) marks a call made without a draw context.
        lastOffset = context ? context->offset : toolkit::CPoint(-1, -1);
        // Always reports the wheel event as handled.
        return true;
    }
    bool onDrop(toolkit::CDrawContext*, toolkit::CDragContainer*,
                const toolkit::CPoint& where) override {
        events.push_back("drop");
        lastWhere = where;
        return true;
    }
    void onDragEnter(toolkit::CDrawContext*, toolkit::CDragContainer* drag,
                     const toolkit::CPoint& where) override {
        events.push_back("enter");
        lastWhere = where;
        // -1 means the enter arrived without a drag container.
        lastDragCount = drag ? drag->getCount() : -1;
    }
    void onDragLeave(toolkit::CDrawContext*, toolkit::CDragContainer*,
                     const toolkit::CPoint&) override {
        events.push_back("leave");
    }
    void onDragMove(toolkit::CDrawContext*, toolkit::CDragContainer*,
                    const toolkit::CPoint&) override {
        events.push_back("move");
    }
    void loseFocus(toolkit::CDrawContext*) override { events.push_back("loseFocus"); }

    std::string name;
    std::vector<std::string> events;
    toolkit::CColor colour = toolkit::colorRed;
    toolkit::CPoint lastWhere{-1, -1};
    toolkit::CPoint lastOffset{-1, -1};
    toolkit::CRect lastUpdate;
    toolkit::MouseButtons lastButtons = 0;
    float lastDistance = 0;
    // Returned as-is by onKeyDown; tests set it to choose whether the key counts as handled.
    int32_t keyAnswer = -1;
    int32_t lastDragCount = -1;
    int32_t spill = 0; // pixels drawn beyond the rectangle on every side

  private:
    // Not owned: only incremented in the destructor, never freed.
    int* destroyed;
};

} // namespace toolkit_tests
