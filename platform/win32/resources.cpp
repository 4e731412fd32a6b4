// The library's own resources, compiled into it from a resource script.
#include "platform/win32/win32.h"

namespace platform {

using win32_detail::moduleInstance;

// Resources are named by their number's low 16 bits.
bool findResource(const char* type, int32_t number, ResourceBytes& found) {
    if (!type) return false;
    HMODULE module = moduleInstance();
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(number & 0xFFFF), type);
    if (!resource) return false;
    HGLOBAL loaded = LoadResource(module, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return false;
    found = ResourceBytes{static_cast<const uint8_t*>(bytes), SizeofResource(module, resource)};
    return true;
}

// A plain bitmap resource of any depth, converted to a 32-bit image whose fourth bytes are 0:
// such a picture has no alpha.
Image* loadBitmapResource(int32_t number) {
    HANDLE loaded = LoadImageA(moduleInstance(), MAKEINTRESOURCEA(number & 0xFFFF), IMAGE_BITMAP, 0,
                               0, LR_CREATEDIBSECTION);
    if (!loaded) return nullptr;
    HBITMAP plain = static_cast<HBITMAP>(loaded);
    BITMAP description{};
    Image* image = nullptr;
    if (GetObjectA(plain, sizeof description, &description) == sizeof description)
        image = createImage(description.bmWidth, description.bmHeight);
    if (image) {
        BITMAPINFO layout{};
        layout.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        layout.bmiHeader.biWidth = description.bmWidth;
        layout.bmiHeader.biHeight = description.bmHeight;
        layout.bmiHeader.biPlanes = 1;
        layout.bmiHeader.biBitCount = 32;
        layout.bmiHeader.biCompression = BI_RGB;
        HDC screen = GetDC(nullptr);
        GetDIBits(screen, plain, 0, static_cast<UINT>(description.bmHeight), imageBits(image),
                  &layout, DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
        uint8_t* bits = imageBits(image);
        const size_t pixels = static_cast<size_t>(description.bmWidth) * description.bmHeight;
        for (size_t i = 0; i < pixels; ++i)
            bits[i * 4 + 3] = 0;
    }
    DeleteObject(plain);
    return image;
}

} // namespace platform
