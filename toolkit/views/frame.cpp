// The frame's life and its window: construction and destruction in a fixed order, the events of
// the window (paint, presses, wheel, destruction from outside), the contexts it lends and the
// operations that only store or forward.
#include "toolkit/views/frame.h"

#include <cstring>

#include "platform/platform.h"
#include "toolkit/graphics/offscreen_context.h"
#include "toolkit/process_state.h"
#include "toolkit/views/drop_target.h"

namespace toolkit {

CFrame::CFrame(const CRect& size, void* systemWindow, EditorConnection* editor)
    : CViewContainer(size), editor(editor), systemWindow(systemWindow) {
    frame = this;
    platform::beginThreadServices();
    // The image-blending functions are the back end's concern: one that loads them at run time
    // (Windows) looks them up at their first use.
    if (systemWindow) {
        createWindow();
        enableDropTarget(true);
    }
}

// Events reach the frame only from the host's idle, never while it is destroyed; the window goes
// last, before the children, and takes its pending events with it. A value field being edited
// ends its edit first, while the window, the editor and the frame are still whole: its edit box
// goes, and the host hears that the edit ended.
CFrame::~CFrame() {
    if (focusView) setFocusView(nullptr);
    if (modalView) removeView(modalView, false);
    modalView = nullptr;
    if (!defaultCursor) defaultCursor = platform::currentCursor();
    platform::setCursor(defaultCursor);
    if (dropTargetEnabled && window) {
        revokeDropTarget();
        dropTargetEnabled = false;
    }
    if (frameContext) frameContext->release();
    frameContext = nullptr;
    platform::endThreadServices();
    dropBackBuffer();
    destroyWindow();
    // The container part releases every child next.
}

void CFrame::createWindow() {
    if (frameWindowCount++ == 0) buttonsSwapped = platform::buttonsSwapped();
    window = platform::createChildWindow(systemWindow, size.width(), size.height(),
                                         &CFrame::handleWindowEvent, this);
    // A window that could not be made is not counted: the next one reads the buttons again.
    if (!window) --frameWindowCount;
}

// Destroying the window takes its pending events with it, so none reaches a frame that is gone.
void CFrame::destroyWindow() {
    if (!window) return;
    platform::destroyWindow(window);
    window = nullptr;
    --frameWindowCount;
}

bool CFrame::handleWindowEvent(void* owner, const platform::Event& event) {
    auto* self = static_cast<CFrame*>(owner);
    if (!self) return false;
    switch (event.type) {
    case platform::EventType::Paint:
        self->paint(event);
        break;
    case platform::EventType::ButtonPress:
        self->buttonPressed(event);
        break;
    case platform::EventType::Wheel:
        self->wheelTurned(event);
        break;
    case platform::EventType::Destroy:
        self->windowDestroyed();
        break;
    case platform::EventType::DragEnter:
    case platform::EventType::DragMove:
    case platform::EventType::DragLeave:
    case platform::EventType::Drop:
        return self->dragEvent(event);
    default:
        break;
    }
    return false;
}

// Drawn into the back buffer, then only the damaged area is copied to the window.
void CFrame::paint(const platform::Event& event) {
    const CRect area(event.area.left, event.area.top, event.area.right, event.area.bottom);
    if (area.width() <= 0 || area.height() <= 0) return;
    COffscreenContext* buffer = getBackBuffer();
    if (!buffer) {
        auto* direct = new CDrawContext(this, event.device, window);
        drawRect(direct, area);
        direct->release();
        return;
    }
    drawRect(buffer, area);
    auto* onWindow = new CDrawContext(this, event.device, window);
    buffer->copyFrom(onWindow, area, area.topLeft());
    onWindow->release();
}

void CFrame::buttonPressed(const platform::Event& event) {
    auto* context = new CDrawContext(this, nullptr, window);
    CPoint where(event.position.x, event.position.y);
    // The press reaches us at the host's next idle, when a quick click may already be over:
    // the buttons it was made with count, where the platform recorded them.
    const MouseButtons buttons = event.pressStateKnown ? mouseButtonsFrom(event.pressState) : -1;
    onMouseDown(context, where, buttons);
    context->release();
}

// The event carries the pointer on the screen; one notch (120) is a distance of 1.
void CFrame::wheelTurned(const platform::Event& event) {
    auto* context = new CDrawContext(this, nullptr, window);
    const CPoint where(event.position.x - context->screenOffset.h,
                       event.position.y - context->screenOffset.v);
    const float distance = static_cast<float>(event.wheelDelta / 120.0);
    onWheel(context, where, distance);
    context->release();
}

// A field being edited ends its edit as when it loses the focus, so the host's gesture does
// not stay open until the editor closes: the edit box went with the window.
void CFrame::windowDestroyed() {
    setOpenState(false);
    systemWindow = nullptr;
    if (focusView) setFocusView(nullptr);
}

CDrawContext* CFrame::createDrawContext() {
    if (frameContext) {
        frameContext->retain();
        return frameContext;
    }
    return new CDrawContext(this, nullptr, window);
}

// A buffer that got no pixels (no memory for them) counts as none: drawing then goes straight
// to the window.
COffscreenContext* CFrame::getBackBuffer() {
    if (backBuffer) return backBuffer;
    auto* made = new COffscreenContext(this, size.width(), size.height(), colorBlack);
    if (!made->getSystemContext()) {
        made->release();
        return nullptr;
    }
    backBuffer = made;
    backBufferComplete = false;
    return backBuffer;
}

void CFrame::dropBackBuffer() {
    if (backBuffer) backBuffer->release();
    backBuffer = nullptr;
}

EditorConnection* CFrame::getEditor() {
    return editor;
}

bool CFrame::isOfType(const char* className) {
    if (className && std::strcmp(className, "CFrame") == 0) return true;
    return CViewContainer::isOfType(className);
}

// This frame always lives in a window of the host's: it neither opens nor closes one itself.
bool CFrame::open(CPoint*) {
    return false;
}
bool CFrame::close() {
    return false;
}
bool CFrame::isOpen() {
    return openState;
}
void CFrame::setOpenState(bool state) {
    openState = state;
}
bool CFrame::getOpenState() {
    return openState;
}

void CFrame::pumpIdle() {
    if (editor) editor->pumpIdle();
}

uint32_t CFrame::currentTicks() {
    return editor ? platform::tickCount() : 0;
}

int32_t CFrame::getKnobMouseMode() {
    return knobMouseMode;
}

void CFrame::beginParameterEdit(int32_t index) {
    if (editor) editor->beginParameterEdit(index);
}

void CFrame::endParameterEdit(int32_t index) {
    if (editor) editor->endParameterEdit(index);
}

// Registering hands the platform the drop target's references (one here); revoking takes them
// back, and the target frees itself.
bool CFrame::enableDropTarget(bool enable) {
    if (!dropTargetEnabled && !enable) return true;
    if (!window) return false;
    revokeDropTarget();
    if (enable) {
        dropTarget = new CDropTarget(this);
        dropTarget->addRef();
        platform::setDropTarget(window, true);
    }
    dropTargetEnabled = enable;
    return true;
}

void CFrame::revokeDropTarget() {
    if (!dropTarget) return;
    platform::setDropTarget(window, false);
    dropTarget->release();
    dropTarget = nullptr;
}

// The platform's drag events, through the drop target. The drop leaves the source's answer as
// the last move gave it.
bool CFrame::dragEvent(const platform::Event& event) {
    if (!dropTarget) return false;
    DropEffect effect = kDropEffectNone;
    switch (event.type) {
    case platform::EventType::DragEnter:
        dropTarget->dragEnter(const_cast<platform::Event*>(&event), event.itemCount, &effect);
        break;
    case platform::EventType::DragMove:
        dropTarget->dragOver(&effect);
        break;
    case platform::EventType::DragLeave:
        dropTarget->dragLeave();
        break;
    case platform::EventType::Drop:
        effect = kDropEffectMove;
        dropTarget->drop(&effect);
        break;
    default:
        break;
    }
    return effect == kDropEffectMove;
}

bool CFrame::isDropTargetEnabled() {
    return dropTargetEnabled;
}

bool CFrame::suspendUpdates(bool state) {
    const bool previous = updatesSuspended;
    updatesSuspended = state;
    return previous;
}

bool CFrame::areUpdatesSuspended() {
    return updatesSuspended;
}

} // namespace toolkit
