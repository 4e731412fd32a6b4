// The simulated system behind the headless back end, one per process like the real one.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"

namespace platform {

struct Cursor {
    CursorShape shape;
};

namespace headless {

struct PlainBitmap {
    int32_t width;
    int32_t height;
    std::vector<Colour> pixels; // top-down
};

struct SimulatedState {
    uint32_t clock = 0;
    uint32_t slept = 0;
    InputState input{};
    Point pointer{0, 0};
    std::deque<InputStep> script;
    bool buttonsSwapped = false;
    uint32_t doubleClickTime = 500;
    Cursor* cursor = nullptr;
    int32_t threadServices = 0;
    std::map<std::pair<std::string, int32_t>, std::vector<uint8_t>> resources;
    std::map<int32_t, PlainBitmap> bitmaps;
};

SimulatedState& state();

// Between the windows and their edit boxes: a box's notifications wait in its window's queue,
// and a window destroyed before its boxes leaves them without one.
void queueNotice(Window* window, EditBox* box, EditBoxEvent notice);
void forgetNotices(EditBox* box);
void detachEditBoxes(Window* window);

} // namespace headless
} // namespace platform
