// What the Windows window tests share: a host's top-level window on the wine desktop, a message
// pump, real input through SendInput, and reading a window's pixels back.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace windows_test {

// A borderless top-level window at (x, y) of the screen, shown and brought to the front, whose
// client area starts at its own top-left corner.
HWND createHostWindow(int x, int y, int width, int height);

// Dispatches the thread's messages for `milliseconds`.
void pumpFor(int milliseconds);
// Dispatches messages until `done` answers true or `milliseconds` pass; answers `done`.
bool pumpUntil(const std::function<bool()>& done, int milliseconds = 3000);

// Real input, as the user's mouse and keyboard give it: the pointer in screen coordinates.
void movePointer(int x, int y);
// Presses a key and keeps it down. Under wine a pointer move comes back from the X server a
// little later and resets the modifiers to the server's, which never saw a key that SendInput
// pressed; so the key is pressed again until it has stayed down through the thread's messages.
void holdKey(WORD virtualKey);
void pressButton(bool down); // the primary button
void pressKey(WORD virtualKey, bool down);
void typeText(const char* text); // characters as the keyboard would type them
void turnWheel(int delta);       // 120 per notch, away from the user

// The pixels of a window's client area as 0xAARRGGBB values, rows top-down.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};
Pixels capture(HWND window);

// Windows of the calling thread: top-level ones and all their descendants.
int threadWindowCount();

} // namespace windows_test
