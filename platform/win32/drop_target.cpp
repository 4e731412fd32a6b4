// OLE drag and drop: a COM drop target registered for the frame window turns the four calls of
// a drag over the window into the window's drag events. The item count is read from the data
// object: 1 for plain text, else the number of files in a file list.
#include <ole2.h>
#include <shellapi.h>

#include <new>

#include "platform/win32/window_state.h"

namespace platform::win32_detail {

class WindowDropTarget final : public IDropTarget {
  public:
    explicit WindowDropTarget(Window* window) : window(window) {}

    // The window goes before the registration's last reference does.
    void forgetWindow() { window = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
            *out = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = --references;
        if (left <= 0) delete this;
        return left > 0 ? static_cast<ULONG>(left) : 0;
    }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL at,
                                        DWORD* effect) override {
        if (!data) {
            answer(effect, false);
            return S_OK;
        }
        answer(effect, send(EventType::DragEnter, at, itemCount(data)));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL at, DWORD* effect) override {
        answer(effect, send(EventType::DragMove, at, 0));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        send(EventType::DragLeave, POINTL{0, 0}, 0);
        return S_OK;
    }
    // Nothing of ours takes what is dropped: the source hears that nothing was done with it,
    // since a source told of a move deletes what was dragged.
    HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD, POINTL at, DWORD* effect) override {
        send(EventType::Drop, at, 0);
        answer(effect, false);
        return S_OK;
    }

  private:
    ~WindowDropTarget() = default;

    bool send(EventType type, POINTL at, int32_t items) {
        Event event{type, Rect{0, 0, 0, 0}, Point{at.x, at.y}, 0, items, nullptr};
        return window && deliver(window, event);
    }
    static void answer(DWORD* effect, bool move) {
        if (effect) *effect = move ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
    }

    static bool offers(IDataObject* data, CLIPFORMAT format, STGMEDIUM& medium) {
        FORMATETC wanted{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return SUCCEEDED(data->GetData(&wanted, &medium));
    }
    static int32_t itemCount(IDataObject* data) {
        STGMEDIUM medium{};
        if (offers(data, CF_TEXT, medium)) {
            ReleaseStgMedium(&medium);
            return 1;
        }
        if (!offers(data, CF_HDROP, medium)) return 0;
        const UINT files =
            DragQueryFileA(static_cast<HDROP>(medium.hGlobal), 0xFFFFFFFF, nullptr, 0);
        ReleaseStgMedium(&medium);
        return static_cast<int32_t>(files);
    }

    LONG references = 1;
    Window* window;
};

void revokeDropTarget(Window* window) {
    if (!window || !window->dropTarget) return;
    if (window->handle) RevokeDragDrop(window->handle);
    window->dropTarget->forgetWindow();
    window->dropTarget->Release();
    window->dropTarget = nullptr;
}

} // namespace platform::win32_detail

namespace platform {

// The registration holds references of its own; the window's state holds one more until it
// revokes, so that the target can be told that the window is gone.
void setDropTarget(Window* window, bool enabled) {
    if (!window) return;
    win32_detail::revokeDropTarget(window);
    if (!enabled || !window->handle) return;
    auto* target = new (std::nothrow) win32_detail::WindowDropTarget(window);
    if (!target) return;
    if (FAILED(RegisterDragDrop(window->handle, target))) {
        target->forgetWindow();
        target->Release();
        return;
    }
    window->dropTarget = target;
}

} // namespace platform
