// A view that owns an ordered list of child views and draws a background (picture or colour)
// behind them: drawing order and clipping, routing of presses, keys, wheel and drags to the
// children, repaints climbing to the window, dirty aggregation and focus traversal.
#pragma once

#include "toolkit/views/view.h"

namespace toolkit {

class COffscreenContext;

// Children sit in a doubly linked list in the order they were added, each node holding one
// reference to its view; isOfType answers for "CViewContainer", which coordinate conversion checks
// on a parent before delegating to it.
class CViewContainer : public CView {
  public:
    explicit CViewContainer(const CRect& size);
    ~CViewContainer() override;

    using CView::onWheel;

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    void onMouseDown(CDrawContext* context, CPoint& where, MouseButtons buttons) override;
    int32_t onKeyDown(KeyRecord& key) override;
    int32_t onKeyUp(KeyRecord& key) override;
    bool onWheel(CDrawContext* context, const CPoint& where, CMouseWheelAxis axis,
                 float distance) override;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
    bool onDrop(CDrawContext* context, CDragContainer* drag, const CPoint& where) override;
    void onDragEnter(CDrawContext* context, CDragContainer* drag, const CPoint& where) override;
    void onDragLeave(CDrawContext* context, CDragContainer* drag, const CPoint& where) override;
    void onDragMove(CDrawContext* context, CDragContainer* drag, const CPoint& where) override;
    void loseFocus(CDrawContext* context) override;
    void takeFocus(CDrawContext* context) override;
    bool isDirty() override;
    void setViewSize(CRect& rect) override;
    bool onRemoved(CView* parent) override;
    bool onAttached(CView* parent) override;
    CPoint& convertFromFrame(CPoint& point) override;
    CPoint& convertToFrame(CPoint& point) override;
    int32_t notify(CView* sender, const char* message) override;
    void repaintRect(CDrawContext* context, CRect rect) override;
    bool isOfType(const char* className) override;
    void update(CDrawContext* context) override;

    // Sets the child's mouse-enabled flag and mouse area, then adds it like the one-argument form.
    virtual void addView(CView* view, CRect& mouseArea, bool mouseEnabled = true);
    // Appends at the end and takes one reference of its own; the caller's reference passes to the
    // container.
    virtual void addView(CView* view);
    // withRelease also drops the reference the caller handed over at addView; false leaves that
    // reference with the caller, who must release it.
    virtual void removeView(CView* view, bool withRelease = true);
    virtual void removeAll(bool withRelease = true);
    virtual bool isChild(CView* view);
    virtual int32_t countViews();
    // Zero-based; null for a negative index or one past the last child.
    virtual CView* getView(int32_t index);
    virtual void setBackgroundColor(CColor color);
    virtual CColor getBackgroundColor();
    virtual void setBackgroundOffset(CPoint offset);
    virtual const CPoint& getBackgroundOffset();
    virtual void drawBackgroundArea(CDrawContext* context, CRect& rect);
    virtual void setUpdateMode(int32_t mode);
    virtual int32_t getUpdateMode();
    // While on, a buffer is built at onAttached; turning it off drops any buffer at once.
    virtual void setDrawOffscreen(bool state);
    virtual CView* getViewUnderCursor();
    virtual CView* findViewAt(const CPoint& where, bool deep = false);
    virtual bool moveFocus(CView* from, bool backwards);

    CView* getDragView() const { return dragView; }

  protected:
    // next runs from firstChild to lastChild, previous the other way; both ends are null.
    struct ChildNode {
        CView* view;
        ChildNode* next;
        ChildNode* previous;
    };

    // Both null when empty, both the same node with one child.
    ChildNode* firstChild = nullptr;
    ChildNode* lastChild = nullptr;
    int32_t updateMode = 1;
    // One reference held; present only between attachment and removal while drawOffscreen is on,
    // sized to the container and rebuilt when that size changes.
    COffscreenContext* offscreen = nullptr;
    CColor backgroundColor = colorBlack;
    CPoint backgroundOffset;
    bool drawOffscreen = false;
    CView* dragView = nullptr;

    // The topmost mouse-enabled child whose mouse area holds `where` (this container's parent's
    // coordinates), for the wheel.
    CView* findWheelTarget(const CPoint& where);

  private:
    void createOffscreen();
    void dropOffscreen();
    CDrawContext* beginDrawing(CDrawContext* target, CPoint& savedScreen, CPoint& savedOffset);
    void endDrawing(CDrawContext* target, const CRect& destination, const CPoint& source,
                    const CPoint& savedScreen, const CPoint& savedOffset);
    CRect oldClipFor(CDrawContext* target);
    void drawBackground(CDrawContext* context, const CRect& rect);
    void unlink(ChildNode* node);
};

} // namespace toolkit
