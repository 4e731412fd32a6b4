// Images are 32-bit DIB sections stored bottom-up, drawn through a memory context that holds
// the image for the length of one transfer.
#include "platform/win32/win32.h"

namespace platform {

using win32_detail::bitmap;
using win32_detail::dc;

namespace {

bool describe(const Image* image, DIBSECTION& section) {
    return image && GetObjectA(bitmap(image), sizeof section, &section) == sizeof section;
}

// Runs `transfer` with the image selected into a memory context compatible with `device`.
template <typename Transfer>
void withImageContext(Device* device, Image* image, Transfer transfer) {
    HDC source = CreateCompatibleDC(dc(device));
    if (!source) return;
    HGDIOBJ previous = SelectObject(source, bitmap(image));
    transfer(source);
    SelectObject(source, previous);
    DeleteDC(source);
}

bool drawable(Device* device, const Rect& area, const Image* image) {
    return device && image && area.right > area.left && area.bottom > area.top;
}

// Blends and keyed copies draw nothing at all when their source passes an edge of the image.
// AlphaBlend refuses such a copy itself; not every TransparentBlt does, so both are checked here.
bool insideImage(const Image* image, const Rect& area, Point origin) {
    return origin.x >= 0 && origin.y >= 0 &&
           origin.x + (area.right - area.left) <= imageWidth(image) &&
           origin.y + (area.bottom - area.top) <= imageHeight(image);
}

// The mask way of a colour-keyed copy, for a system without TransparentBlt: a 1-bit mask marks
// the key's pixels, and three raster operations leave the target's pixels there.
void copyKeyedThroughMask(HDC target, const Rect& area, HDC source, Point origin, Colour key) {
    const int32_t width = area.right - area.left, height = area.bottom - area.top;
    HDC maskContext = CreateCompatibleDC(target);
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    if (!maskContext || !mask) {
        if (mask) DeleteObject(mask);
        if (maskContext) DeleteDC(maskContext);
        return;
    }
    HGDIOBJ previousMask = SelectObject(maskContext, mask);
    const COLORREF targetBack = SetBkColor(target, RGB(255, 255, 255));
    const COLORREF targetText = SetTextColor(target, RGB(0, 0, 0));
    const COLORREF sourceBack = SetBkColor(source, key & 0xFFFFFF);
    BitBlt(maskContext, 0, 0, width, height, source, origin.x, origin.y, SRCCOPY);
    BitBlt(target, area.left, area.top, width, height, source, origin.x, origin.y, SRCINVERT);
    BitBlt(target, area.left, area.top, width, height, maskContext, 0, 0, SRCAND);
    BitBlt(target, area.left, area.top, width, height, source, origin.x, origin.y, SRCINVERT);
    SetBkColor(source, sourceBack);
    SetTextColor(target, targetText);
    SetBkColor(target, targetBack);
    SelectObject(maskContext, previousMask);
    DeleteObject(mask);
    DeleteDC(maskContext);
}

} // namespace

Image* createImage(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height; // positive: bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP made = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    return reinterpret_cast<Image*>(made);
}

void destroyImage(Image* image) {
    if (image) DeleteObject(bitmap(image));
}

// GDI may still be writing into a section it drew into; the caller reads the bits after that.
uint8_t* imageBits(Image* image) {
    DIBSECTION section;
    if (!describe(image, section)) return nullptr;
    GdiFlush();
    return static_cast<uint8_t*>(section.dsBm.bmBits);
}
int32_t imageRowBytes(const Image* image) {
    DIBSECTION section;
    return describe(image, section) ? section.dsBm.bmWidthBytes : 0;
}
int32_t imageWidth(const Image* image) {
    DIBSECTION section;
    return describe(image, section) ? section.dsBm.bmWidth : 0;
}
int32_t imageHeight(const Image* image) {
    DIBSECTION section;
    return describe(image, section) ? section.dsBm.bmHeight : 0;
}

void drawImage(Device* device, const Rect& area, Image* image, Point sourceOrigin) {
    if (!drawable(device, area, image)) return;
    withImageContext(device, image, [&](HDC source) {
        BitBlt(dc(device), area.left, area.top, area.right - area.left, area.bottom - area.top,
               source, sourceOrigin.x, sourceOrigin.y, SRCCOPY);
    });
}

// Without the system's blend function nothing is drawn: the pictures of this library all
// carry alpha, and drawing them opaque would show their transparent corners as black.
void blendImage(Device* device, const Rect& area, Image* image, Point sourceOrigin,
                uint8_t constantAlpha, bool perPixelAlpha) {
    const auto blend = win32_detail::imageFunctions().alphaBlend;
    if (!drawable(device, area, image) || !blend || !insideImage(image, area, sourceOrigin)) return;
    const BLENDFUNCTION how{AC_SRC_OVER, 0, constantAlpha,
                            static_cast<BYTE>(perPixelAlpha ? AC_SRC_ALPHA : 0)};
    const int32_t width = area.right - area.left, height = area.bottom - area.top;
    withImageContext(device, image, [&](HDC source) {
        blend(dc(device), area.left, area.top, width, height, source, sourceOrigin.x,
              sourceOrigin.y, width, height, how);
    });
}

void drawImageKeyed(Device* device, const Rect& area, Image* image, Point sourceOrigin,
                    Colour key) {
    if (!drawable(device, area, image) || !insideImage(image, area, sourceOrigin)) return;
    const int32_t width = area.right - area.left, height = area.bottom - area.top;
    const auto keyed = win32_detail::imageFunctions().transparentBlt;
    withImageContext(device, image, [&](HDC source) {
        if (keyed) {
            keyed(dc(device), area.left, area.top, width, height, source, sourceOrigin.x,
                  sourceOrigin.y, width, height, key & 0xFFFFFF);
        } else {
            copyKeyedThroughMask(dc(device), area, source, sourceOrigin, key);
        }
    });
}

} // namespace platform
