// The root of the view tree and its bridge to the platform window: painting through a back
// buffer, idle redraws of dirty views, key routing to the focus view, the modal view, size and
// position among the host's windows, the pointer shape and the drop target.
#pragma once

#include "toolkit/views/editor_connection.h"
#include "toolkit/views/view_container.h"

namespace platform {
struct Window;
struct Cursor;
struct Event;
} // namespace platform

namespace toolkit {

class CDropTarget;

class CFrame : public CViewContainer {
  public:
    CFrame(const CRect& size, void* systemWindow, EditorConnection* editor);
    ~CFrame() override;

    using CViewContainer::onWheel;

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    void onMouseDown(CDrawContext* context, CPoint& where, MouseButtons buttons) override;
    int32_t onKeyDown(KeyRecord& key) override;
    int32_t onKeyUp(KeyRecord& key) override;
    bool onWheel(CDrawContext* context, const CPoint& where, CMouseWheelAxis axis,
                 float distance) override;
    void setViewSize(CRect& rect) override;
    EditorConnection* getEditor() override;
    bool isOfType(const char* className) override;
    void update(CDrawContext* context) override;
    CView* getViewUnderCursor() override;
    bool moveFocus(CView* from, bool backwards) override;

    virtual bool open(CPoint* position = nullptr);
    virtual bool close();
    virtual bool isOpen();
    virtual void idle();
    virtual void pumpIdle();
    virtual uint32_t currentTicks();
    virtual int32_t getKnobMouseMode();
    virtual bool setPosition(int32_t x, int32_t y);
    virtual bool getPosition(int32_t& x, int32_t& y);
    virtual bool setSize(int32_t width, int32_t height);
    virtual bool getSize(CRect& rect);
    virtual bool getSize(CRect* rect);
    virtual bool setModalView(CView* view);
    virtual CView* getModalView();
    virtual void beginParameterEdit(int32_t index);
    virtual void endParameterEdit(int32_t index);
    virtual bool getCursorPosition(CPoint& where);
    virtual void setCursor(int32_t type);
    virtual void setFocusView(CView* view);
    virtual CView* getFocusView();
    virtual bool enableDropTarget(bool enable);
    virtual bool isDropTargetEnabled();
    virtual void setOpenState(bool state);
    virtual bool getOpenState();
    virtual void invalidate(const CRect& rect);
    virtual bool suspendUpdates(bool state);
    virtual bool areUpdatesSuspended();
    virtual void drawView(CView* view);

    // frameContext when one is lent, else a new context on the window; the caller releases it.
    CDrawContext* createDrawContext();

    // The frame's own window; null without one. Not a slot: the editor dispatches its events.
    platform::Window* platformWindow() const { return window; }

  protected:
    EditorConnection* editor;
    void* systemWindow;
    CView* modalView = nullptr;
    CView* focusView = nullptr;
    bool firstPaintPending = true;
    bool openState = true;
    bool dropTargetEnabled = false;
    bool updatesSuspended = false;
    platform::Window* window = nullptr;
    CDropTarget* dropTarget = nullptr;
    COffscreenContext* backBuffer = nullptr;
    CDrawContext* frameContext = nullptr;
    platform::Cursor* defaultCursor = nullptr;

  private:
    // Every event of the frame's window arrives here; `owner` is the frame.
    static bool handleWindowEvent(void* owner, const platform::Event& event);
    void paint(const platform::Event& event);
    void buttonPressed(const platform::Event& event);
    void wheelTurned(const platform::Event& event);
    void windowDestroyed();
    bool dragEvent(const platform::Event& event);
    void revokeDropTarget();

    void createWindow();
    void destroyWindow();
    // The back buffer of the frame's size, made on first use; null when it cannot be made.
    COffscreenContext* getBackBuffer();
    void dropBackBuffer();
    CRect updateChildren(CDrawContext* backBuffer);

    // Whether every pixel of the back buffer holds the frame's drawing; a new back buffer is
    // black until the whole frame has been drawn into it once.
    bool backBufferComplete = false;
};

} // namespace toolkit
