/*
 * Implements the helpers of test_host.h. The host window class is registered once and reused, and
 * the message pump drains the queue until a predicate holds or a timeout passes. Input is
 * synthesized through SendInput. A window is captured by blitting its client area into a 32-bit
 * top-down DIB section. The only state shared between calls is the class's registered flag.
 */
#include "tests/windows/test_host.h"

namespace windows_test {
namespace {

// The host leaves every message to the default procedure; the frame under test lives in a child
// window.
LRESULT CALLBACK hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

const char* hostClass() {
    // The flag stays false if RegisterClassA fails, so the next call tries again. The name is
    // returned either way, and creating a window with it then fails.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA description{};
        description.lpfnWndProc = hostProcedure;
        description.hInstance = GetModuleHandleA(nullptr);
        description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        description.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        description.lpszClassName = "TarvicTestHost";
        registered = RegisterClassA(&description) != 0;
    }
    return "TarvicTestHost";
}

void send(INPUT input) {
    SendInput(1, &input, sizeof input);
}

BOOL CALLBACK countChild(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// EnumChildWindows already visits all descendants, so countChild adds one per window without
// recursing. Returning TRUE keeps the enumeration going.
BOOL CALLBACK countTopLevel(HWND window, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    EnumChildWindows(window, countChild, count);
    return TRUE;
}

} // namespace

HWND createHostWindow(int x, int y, int width, int height) {
    HWND window =
        CreateWindowExA(0, hostClass(), "Tarvic test host", WS_POPUP | WS_VISIBLE, x, y, width,
                        height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // The host is brought to the front and activated so that synthesized keyboard input reaches
    // this thread. The 50 ms pump lets the show and activation messages be handled.
    SetForegroundWindow(window);
    SetActiveWindow(window);
    pumpFor(50);
    return window;
}

void pumpFor(int milliseconds) {
    // The predicate never answers true, so the pump always runs until the timeout.
    pumpUntil([] { return false; }, milliseconds);
}

bool pumpUntil(const std::function<bool()>& done, int milliseconds) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // done is checked only after the queue is drained, and at least once even when
        // milliseconds is zero.
        if (done()) return true;
        // Unsigned subtraction keeps the elapsed time right across a wrap of GetTickCount.
        if (GetTickCount() - start >= static_cast<DWORD>(milliseconds)) return false;
        Sleep(5);
    }
}

void movePointer(int x, int y) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute positions run from 0 to 65535 over the primary screen.
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    // The coordinate is rounded to the nearest absolute unit. For example, with width 1920 and x
    // 960: (62914560 + 960) / 1920 = 32768.
    input.mi.dx = (x * 65536 + width / 2) / width;
    input.mi.dy = (y * 65536 + height / 2) / height;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    send(input);
    SetCursorPos(x, y);
}

void holdKey(WORD virtualKey) {
    const auto down = [virtualKey] { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; };
    // A press counts only if the key reads down after one pump and still down after a second.
    // After 20 failed attempts the call returns without reporting it.
    for (int attempt = 0; attempt < 20; ++attempt) {
        pressKey(virtualKey, true);
        pumpFor(20);
        if (!down()) continue;
        pumpFor(20);
        if (down()) return;
    }
}

void pressButton(bool down) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    send(input);
}

void pressKey(WORD virtualKey, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    send(input);
}

void typeText(const char* text) {
    for (const char* c = text; *c; ++c) {
        const SHORT key = VkKeyScanA(*c);
        // VkKeyScanA puts the virtual key in the low byte and the shift state in the high byte;
        // bit 0 of that byte is Shift.
        const bool shifted = (key >> 8) & 1;
        if (shifted) pressKey(VK_SHIFT, true);
        pressKey(LOBYTE(key), true);
        pressKey(LOBYTE(key), false);
        if (shifted) pressKey(VK_SHIFT, false);
    }
}

void turnWheel(int delta) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // A negative delta wraps to its two's-complement DWORD, which SendInput reads as a turn toward
    // the user (for example, -120 is one notch).
    input.mi.mouseData = static_cast<DWORD>(delta);
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    send(input);
}

Pixels capture(HWND window) {
    Pixels pixels;
    RECT client{};
    GetClientRect(window, &client);
    pixels.width = client.right;
    pixels.height = client.bottom;
    BITMAPINFO layout{};
    layout.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    layout.bmiHeader.biWidth = pixels.width;
    layout.bmiHeader.biHeight = -pixels.height; // top-down
    layout.bmiHeader.biPlanes = 1;
    layout.bmiHeader.biBitCount = 32;
    layout.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP section = CreateDIBSection(nullptr, &layout, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, section);
    HDC screen = GetDC(window);
    // The copy reads from the window's own device context. GdiFlush then makes sure batched GDI
    // work has reached the bits before they are read.
    BitBlt(memory, 0, 0, pixels.width, pixels.height, screen, 0, 0, SRCCOPY);
    ReleaseDC(window, screen);
    GdiFlush();
    const auto* from = static_cast<const uint32_t*>(bits);
    // The pixel count is computed in size_t, so width * height cannot overflow int.
    pixels.argb.assign(from, from + static_cast<size_t>(pixels.width) * pixels.height);
    for (uint32_t& pixel : pixels.argb)
        pixel |= 0xFF000000u; // the screen has no alpha
    // The earlier bitmap is selected back before the section is deleted, since a bitmap still
    // selected into a DC cannot be deleted.
    SelectObject(memory, previous);
    DeleteObject(section);
    DeleteDC(memory);
    return pixels;
}

int threadWindowCount() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), countTopLevel, reinterpret_cast<LPARAM>(&count));
    return count;
}

} // namespace windows_test
