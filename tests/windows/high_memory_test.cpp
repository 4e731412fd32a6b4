// The pointer-sized paths of the Win32 back end with every object above 4 GB (high_arena.cpp):
// the frame window's state and the edit box's state in the windows' user-data slots, the edit
// box's previous procedure, the drop target that OLE holds, and the frame and views behind them.
// A 32-bit slot would cut each of these pointers short, and the events would go astray.
#include <gtest/gtest.h>
#include <windows.h>
// after windows.h, which they need
#include <ole2.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "tests/toolkit/control_logging.h"
#include "tests/toolkit/probe_view.h"
#include "tests/windows/test_host.h"
#include "toolkit/controls/knob.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/process_state.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

constexpr uintptr_t k4GB = uintptr_t(1) << 32;

bool above4GB(const void* p) {
    return reinterpret_cast<uintptr_t>(p) >= k4GB;
}

// --- A drag source with its data: plain text, or a list of files.
class Data final : public IDataObject {
  public:
    explicit Data(std::vector<const char*> files) : files(std::move(files)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDataObject)) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; } // on the stack
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        medium->tymed = TYMED_HGLOBAL;
        medium->pUnkForRelease = nullptr;
        medium->hGlobal = format->cfFormat == CF_TEXT ? text() : fileList();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
        const CLIPFORMAT offered = files.empty() ? CF_TEXT : CF_HDROP;
        return format->cfFormat == offered ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

  private:
    static HGLOBAL text() {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 6);
        std::memcpy(GlobalLock(block), "hello", 6);
        GlobalUnlock(block);
        return block;
    }
    HGLOBAL fileList() const {
        size_t size = sizeof(DROPFILES) + 1;
        for (const char* file : files)
            size += std::strlen(file) + 1;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        auto* header = static_cast<DROPFILES*>(GlobalLock(block));
        header->pFiles = sizeof(DROPFILES);
        char* name = reinterpret_cast<char*>(header + 1);
        for (const char* file : files) {
            std::strcpy(name, file);
            name += std::strlen(file) + 1;
        }
        GlobalUnlock(block);
        return block;
    }

    ULONG references = 1;
    std::vector<const char*> files;
};

// Goes on for a few rounds over the target, then drops.
class Source final : public IDropSource {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropSource)) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override {
        return ++rounds < 6 ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
        effects.push_back(effect);
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
    int rounds = 0;
    std::vector<DWORD> effects;
};

class HighMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host = windows_test::createHostWindow(120, 80, 300, 260);
        frame = new CFrame(CRect(0, 0, 300, 260), host, &editor);
        editor.frame = frame;
        probe = new ProbeView(CRect(10, 10, 110, 110));
        frame->addView(probe);
        auto* face = new CBitmap(131);
        auto* handle = new CBitmap(132);
        knob = new CKnob(CRect(200, 150, 255, 205), &listener, 7, face, handle, CPoint(0, 0));
        frame->addView(knob);
        face->release();
        handle->release();
        windows_test::pumpFor(60);
        frameWindow = GetWindow(host, GW_CHILD);
        ASSERT_NE(nullptr, frameWindow);
    }
    void TearDown() override {
        delete frame;
        DestroyWindow(host);
        windows_test::pumpFor(20);
    }

    HWND host = nullptr;
    HWND frameWindow = nullptr;
    Log log;
    LoggingEditor editor{log};
    LoggingListener listener{log};
    CFrame* frame = nullptr;
    ProbeView* probe = nullptr;
    CKnob* knob = nullptr;
};

} // namespace

TEST_F(HighMemoryTest, TheWindowsStateLiesAbove4GBAndItsEventsReachTheFrame) {
    ASSERT_TRUE(above4GB(frame));
    EXPECT_TRUE(above4GB(reinterpret_cast<void*>(GetWindowLongPtrA(frameWindow, GWLP_USERDATA))));
    // A press on the knob, through the window procedure, the window's state and the frame.
    knobMouseMode = 0;
    windows_test::movePointer(120 + 227, 80 + 150);
    editor.onPump = [] { windows_test::pressButton(false); }; // the knob's loop sees the release
    windows_test::pressButton(true);
    ASSERT_TRUE(windows_test::pumpUntil([&] { return !log.empty() && log.back() == "end 7"; }));
    EXPECT_EQ(log.front(), "begin 7");
    EXPECT_NEAR(knob->getValue(), 0.5f, 0.01f);
    // And the paint: the probe's red reached the window.
    InvalidateRect(frameWindow, nullptr, FALSE);
    windows_test::pumpFor(50);
    EXPECT_EQ(0xFFFF0000u, windows_test::capture(frameWindow).at(50, 50));
}

namespace {
struct EditOwner {
    std::vector<platform::EditBoxEvent> reports;
    platform::EditBox* box = nullptr;
};
void ownerHears(void* owner, platform::EditBoxEvent event) {
    auto* self = static_cast<EditOwner*>(owner);
    self->reports.push_back(event);
    platform::destroyEditBox(self->box);
    self->box = nullptr;
}
} // namespace

TEST_F(HighMemoryTest, TheEditBoxKeepsItsStateAndItsPreviousProcedureWhole) {
    auto* owner = new EditOwner;
    ASSERT_TRUE(above4GB(owner));
    const platform::EditBoxStyle style{platform::TextAlign::Left, 11, "Arial", 0xFFFFFF, 0};
    owner->box = platform::createEditBox(frame->platformWindow(), platform::Rect{10, 150, 120, 168},
                                         "x", style, &ownerHears, owner);
    ASSERT_NE(nullptr, owner->box);
    ASSERT_TRUE(above4GB(owner->box));
    HWND control = GetFocus();
    ASSERT_NE(nullptr, control);
    EXPECT_TRUE(above4GB(reinterpret_cast<void*>(GetWindowLongPtrW(control, GWLP_USERDATA))));
    // Typing goes through the box's procedure to the control's own one.
    SendMessageW(control, WM_CHAR, 'y', 0);
    wchar_t typed[8] = L"";
    GetWindowTextW(control, typed, 8);
    EXPECT_STREQ(L"y", typed);
    SendMessageW(control, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_EQ(1u, owner->reports.size());
    EXPECT_EQ(platform::EditBoxEvent::Enter, owner->reports[0]);
    EXPECT_FALSE(IsWindow(control));
}

// An OLE drag of text and one of three files over the frame window: the registered target,
// an object above 4 GB held by OLE, counts the items and routes the drag to the view under the
// pointer; the source hears "move" while over the window, and that nothing was taken at the
// drop.
TEST_F(HighMemoryTest, OleDragsReachTheViewUnderThePointer) {
    for (const std::vector<const char*>& files :
         {std::vector<const char*>{}, std::vector<const char*>{"a.wav", "b.wav", "c.fxp"}}) {
        probe->events.clear();
        windows_test::movePointer(120 + 60, 80 + 60);
        windows_test::pumpFor(30);
        Data data(files);
        Source source;
        DWORD effect = DROPEFFECT_NONE;
        const HRESULT result =
            DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
        EXPECT_EQ(DRAGDROP_S_DROP, result);
        ASSERT_FALSE(probe->events.empty());
        EXPECT_EQ("enter", probe->events.front());
        EXPECT_EQ(files.empty() ? 1 : 3, probe->lastDragCount);
        EXPECT_NE(probe->events.end(),
                  std::find(probe->events.begin(), probe->events.end(), "drop"));
        ASSERT_FALSE(source.effects.empty());
        EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_MOVE), source.effects.back());
        EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_NONE), effect);
    }
}
