// The single-line edit box is the system's EDIT control, placed over the field and subclassed:
// Enter and the loss of the keyboard focus are reported to its owner, and it asks the dialog
// manager for every key so that Tab, Enter and Escape reach it.
//
// The owner ends an edit by destroying the box from inside that report, that is from inside the
// box's own procedure. The box's state therefore outlives the window until the procedure has
// returned, the message that ended the edit does not reach the control any more, and nothing
// is reported once the owner has asked for the box to go (destroying it moves the focus away,
// which would report the loss of focus a second time). The control is a wide-character one, so
// that its text is Windows-1252 whatever the system's code page.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/win32/window_state.h"
#include "platform/win32/windows1252.h"

namespace platform {

struct EditBox {
    HWND handle; // null once the control is gone
    WNDPROC controlProcedure;
    HFONT font;
    HBRUSH brush; // made for the last colour request
    Colour textColour;
    Colour backColour;
    HWND focusBefore;
    EditBoxHandler handler;
    void* owner;
    int32_t depth;     // calls of the procedure under way
    bool endRequested; // destroyEditBox was called
};

namespace {

constexpr int32_t kMaxTextLength = 255;

EditBox* boxOf(HWND handle) {
    return reinterpret_cast<EditBox*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

void report(EditBox* box, EditBoxEvent event) {
    if (!box->endRequested && box->handler) box->handler(box->owner, event);
}

void freeBox(EditBox* box) {
    if (box->font) DeleteObject(box->font);
    if (box->brush) DeleteObject(box->brush);
    delete box;
}

LRESULT CALLBACK editBoxProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    EditBox* box = boxOf(handle);
    if (!box) return DefWindowProcW(handle, message, wParam, lParam);
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    ++box->depth;
    if (message == WM_KILLFOCUS) report(box, EditBoxEvent::FocusLost);
    if (message == WM_KEYDOWN && wParam == VK_RETURN) report(box, EditBoxEvent::Enter);
    LRESULT result = 0;
    if (box->handle)
        result = CallWindowProcW(box->controlProcedure, handle, message, wParam, lParam);
    if (message == WM_NCDESTROY) box->handle = nullptr;
    if (--box->depth == 0 && box->endRequested) freeBox(box);
    return result;
}

HFONT editFont(const EditBoxStyle& style) {
    LOGFONTA font{};
    font.lfHeight = -style.fontPixelHeight;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_STRING_PRECIS;
    font.lfClipPrecision = CLIP_STROKE_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    if (style.fontFace) std::strncpy(font.lfFaceName, style.fontFace, LF_FACESIZE - 1);
    return CreateFontIndirectA(&font);
}

DWORD alignmentStyle(TextAlign align) {
    switch (align) {
    case TextAlign::Left:
        return ES_LEFT;
    case TextAlign::Right:
        return ES_RIGHT;
    case TextAlign::Centre:
        break;
    }
    return ES_CENTER;
}

} // namespace

EditBox* createEditBox(Window* parent, const Rect& area, const char* text,
                       const EditBoxStyle& style, EditBoxHandler handler, void* owner) {
    if (!parent || !parent->handle) return nullptr;
    const DWORD windowStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | alignmentStyle(style.align);
    HWND handle = CreateWindowExW(0, L"EDIT", L"", windowStyle, area.left, area.top,
                                  area.right - area.left, area.bottom - area.top, parent->handle,
                                  nullptr, win32_detail::moduleInstance(), nullptr);
    if (!handle) return nullptr;
    auto* box = new (std::nothrow) EditBox{handle,
                                           nullptr,
                                           editFont(style),
                                           nullptr,
                                           style.textColour,
                                           style.backColour,
                                           nullptr,
                                           handler,
                                           owner,
                                           0,
                                           false};
    if (!box) {
        DestroyWindow(handle);
        return nullptr;
    }
    char kept[kMaxTextLength + 1] = "";
    if (text) std::strncpy(kept, text, kMaxTextLength);
    SetWindowTextW(handle, win32_detail::fromWindows1252(kept).c_str());
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(box));
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(box->font), TRUE);
    SendMessageW(handle, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    SendMessageW(handle, EM_SETSEL, 0, -1);
    SendMessageW(handle, EM_LIMITTEXT, kMaxTextLength, 0);
    box->focusBefore = SetFocus(handle);
    // The previous procedure is a pointer and is kept whole.
    box->controlProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&editBoxProcedure)));
    return box;
}

void editBoxText(EditBox* box, char* text, size_t size) {
    if (!text || size == 0) return;
    text[0] = '\0';
    if (!box || !box->handle) return;
    wchar_t wide[kMaxTextLength + 1] = L"";
    GetWindowTextW(box->handle, wide, kMaxTextLength + 1);
    const std::string narrow = win32_detail::toWindows1252(wide);
    const size_t kept = std::min(narrow.size(), size - 1);
    std::memcpy(text, narrow.data(), kept);
    text[kept] = '\0';
}

// The focus goes back to where it was before the box took it, if the box still holds it.
void destroyEditBox(EditBox* box) {
    if (!box || box->endRequested) return;
    box->endRequested = true;
    ++box->depth; // the messages of the destruction must not free the box under us
    if (box->handle) {
        if (GetFocus() == box->handle && box->focusBefore && IsWindow(box->focusBefore))
            SetFocus(box->focusBefore);
        DestroyWindow(box->handle);
    }
    if (--box->depth == 0) freeBox(box);
}

namespace win32_detail {

EditBox* editBoxOf(HWND control) {
    if (!control || !IsWindow(control)) return nullptr;
    const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC));
    return procedure == &editBoxProcedure ? boxOf(control) : nullptr;
}

HBRUSH colourEditBox(EditBox* box, HDC device) {
    SetTextColor(device, box->textColour & 0xFFFFFF);
    SetBkColor(device, box->backColour & 0xFFFFFF);
    if (box->brush) DeleteObject(box->brush);
    box->brush = CreateSolidBrush(box->backColour & 0xFFFFFF);
    return box->brush;
}

} // namespace win32_detail
} // namespace platform
