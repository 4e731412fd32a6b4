// Lines, filled rectangles, text and copies: the system's own rules are the contract's (a line
// leaves out its end pixel, a filled rectangle leaves out its right column and bottom row, text
// in a rectangle is clipped to it).
#include "platform/win32/win32.h"
#include "platform/win32/windows1252.h"

namespace platform {

using win32_detail::dc;

void moveTo(Device* device, Point to) {
    if (device) MoveToEx(dc(device), to.x, to.y, nullptr);
}

void lineTo(Device* device, Point to) {
    if (device) LineTo(dc(device), to.x, to.y);
}

void fillRect(Device* device, const Rect& area, Brush* brush) {
    if (!device || !brush) return;
    const RECT r = win32_detail::rect(area);
    FillRect(dc(device), &r, reinterpret_cast<HBRUSH>(brush));
}

void drawText(Device* device, const char* text, const Rect& area, TextAlign align) {
    if (!device || !text) return;
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (align == TextAlign::Centre) format |= DT_CENTER;
    if (align == TextAlign::Right) format |= DT_RIGHT;
    RECT r = win32_detail::rect(area);
    const std::wstring wide = win32_detail::fromWindows1252(text);
    DrawTextW(dc(device), wide.c_str(), static_cast<int>(wide.size()), &r, format);
}

void copyPixels(Device* destination, const Rect& area, Device* source, Point sourceOrigin) {
    if (!destination || !source) return;
    const int32_t width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    BitBlt(dc(destination), area.left, area.top, width, height, dc(source), sourceOrigin.x,
           sourceOrigin.y, SRCCOPY);
}

} // namespace platform
