// Devices are device contexts. A memory device is a memory context with a 32-bit DIB section of
// its own selected, so that its pixels can be read back; the system starts it black and with the
// context's default objects and state, which is what the contract promises of a fresh device.
#include "platform/win32/win32.h"

namespace platform {

using win32_detail::dc;

Device* createMemoryDevice(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return nullptr;
    Image* pixels = createImage(width, height);
    if (!pixels) return nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    if (!memory) {
        destroyImage(pixels);
        return nullptr;
    }
    SelectObject(memory, win32_detail::bitmap(pixels));
    return win32_detail::device(memory);
}

// The context goes first, so that its bitmap is no longer selected anywhere when it is deleted.
void destroyMemoryDevice(Device* device) {
    if (!device) return;
    HGDIOBJ pixels = GetCurrentObject(dc(device), OBJ_BITMAP);
    DeleteDC(dc(device));
    if (pixels) DeleteObject(pixels);
}

// --- Selection. Selecting no object changes nothing and answers the object selected now.
namespace {

template <typename Object> Object* select(Device* device, Object* object, UINT kind) {
    if (!device) return nullptr;
    if (!object) return reinterpret_cast<Object*>(GetCurrentObject(dc(device), kind));
    return reinterpret_cast<Object*>(SelectObject(dc(device), reinterpret_cast<HGDIOBJ>(object)));
}

template <typename Object> Object* selected(Device* device, UINT kind) {
    return device ? reinterpret_cast<Object*>(GetCurrentObject(dc(device), kind)) : nullptr;
}

} // namespace

Pen* selectPen(Device* device, Pen* pen) {
    return select(device, pen, OBJ_PEN);
}
Brush* selectBrush(Device* device, Brush* brush) {
    return select(device, brush, OBJ_BRUSH);
}
Font* selectFont(Device* device, Font* font) {
    return select(device, font, OBJ_FONT);
}
Pen* selectedPen(Device* device) {
    return selected<Pen>(device, OBJ_PEN);
}
Brush* selectedBrush(Device* device) {
    return selected<Brush>(device, OBJ_BRUSH);
}
Font* selectedFont(Device* device) {
    return selected<Font>(device, OBJ_FONT);
}

// --- State
void setBackgroundColour(Device* device, Colour colour) {
    if (device) SetBkColor(dc(device), colour & 0xFFFFFF);
}
void setTextColour(Device* device, Colour colour) {
    if (device) SetTextColor(dc(device), colour & 0xFFFFFF);
}
void setBackgroundOpaque(Device* device, bool opaque) {
    if (device) SetBkMode(dc(device), opaque ? OPAQUE : TRANSPARENT);
}
void setCopyPenMode(Device* device) {
    if (device) SetROP2(dc(device), R2_COPYPEN);
}

// The region is copied into the context on selection, so it is deleted at once.
void setClip(Device* device, const Rect& area) {
    if (!device) return;
    HRGN region = CreateRectRgn(area.left, area.top, area.right, area.bottom);
    if (!region) return;
    SelectClipRgn(dc(device), region);
    DeleteObject(region);
}

} // namespace platform
