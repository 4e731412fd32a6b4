// The base of everything that occupies a rectangle in the editor window: size, mouse area,
// links to its container and frame, flags and an optional background picture, and the full set
// of virtual operations that containers, the frame and the controls override.
#pragma once

#include "toolkit/graphics/draw_context.h"
#include "toolkit/views/key_record.h"

namespace toolkit {

class EditorConnection;
class CBitmap;
class CDragContainer;
class CFrame;

// The one message of the view system, identified by the address of this constant.
extern const char* const kMsgCheckIfViewContainer;

enum CMouseWheelAxis : int32_t { kMouseWheelAxisX = 0, kMouseWheelAxisY = 1 };

class CView : public CReferenceCounter {
  public:
    explicit CView(const CRect& size);
    ~CView() override;

    virtual void draw(CDrawContext* context);
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    virtual bool overlapsRect(const CRect& rect);
    virtual void onMouseDown(CDrawContext* context, CPoint& where, MouseButtons buttons);
    virtual void setBackground(CBitmap* bitmap);
    virtual CBitmap* getBackground();
    virtual int32_t onKeyDown(KeyRecord& key);
    virtual int32_t onKeyUp(KeyRecord& key);
    virtual bool onWheel(CDrawContext* context, const CPoint& where, CMouseWheelAxis axis,
                         float distance);
    virtual bool onWheel(CDrawContext* context, const CPoint& where, float distance);
    virtual bool onDrop(CDrawContext* context, CDragContainer* drag, const CPoint& where);
    virtual void onDragEnter(CDrawContext* context, CDragContainer* drag, const CPoint& where);
    virtual void onDragLeave(CDrawContext* context, CDragContainer* drag, const CPoint& where);
    virtual void onDragMove(CDrawContext* context, CDragContainer* drag, const CPoint& where);
    virtual void loseFocus(CDrawContext* context);
    virtual void takeFocus(CDrawContext* context);
    virtual bool isDirty();
    virtual void setDirty(bool state);
    virtual void setMouseEnabled(bool enabled);
    virtual bool isMouseEnabled();
    virtual void setMouseArea(const CRect& area);
    virtual CRect& getMouseArea(CRect& area);
    virtual bool hitTest(const CPoint& where, MouseButtons buttons);
    virtual void setTransparent(bool state);
    virtual bool isTransparent();
    virtual void setViewSize(CRect& rect);
    virtual CRect& getViewSize(CRect& rect);
    virtual bool onRemoved(CView* parent);
    virtual bool onAttached(CView* parent);
    virtual void getPointerLocation(CDrawContext* context, CPoint& point);
    virtual CPoint& convertFromFrame(CPoint& point);
    virtual CPoint& convertToFrame(CPoint& point);
    virtual EditorConnection* getEditor();
    virtual int32_t notify(CView* sender, const char* message);
    virtual void repaintRect(CDrawContext* context, CRect rect);
    virtual bool getWantsFocus();
    virtual void setWantsFocus(bool state);
    virtual bool isOfType(const char* className);
    virtual void update(CDrawContext* context);

    // Set by the container that adds the view; neither is owned.
    void setFrame(CFrame* newFrame) { frame = newFrame; }
    void setParentView(CView* newParent) { parent = newParent; }
    CFrame* getFrame() const { return frame; }
    CView* getParentView() const { return parent; }

  protected:
    CRect size;
    CRect mouseArea;
    CFrame* frame = nullptr;
    CView* parent = nullptr;
    bool dirty = false;
    bool mouseEnabled = true;
    bool transparent = false;
    bool wantsFocus = false;
    CBitmap* background = nullptr; // one reference held
};

} // namespace toolkit
