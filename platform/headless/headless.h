// The headless back end: windows are surfaces with no display, and time, pointer, buttons,
// modifiers, keys, edit boxes and drags are simulated. Everything here is deterministic: the
// clock moves only when someone sleeps or a test advances it, and input reads return what a
// test has set or scripted. These controls are for tests and for tools that render offline.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cairo/inspect.h"
#include "platform/platform.h"

namespace platform::headless {

// Back to the start: clock 0, no buttons or modifiers, pointer at (0, 0), buttons not swapped,
// double-click time 500 ms, arrow cursor, no added resources. Open windows are left alone.
void reset();

// --- Time
void advanceClock(uint32_t milliseconds);
uint32_t totalSlept(); // milliseconds slept since the last reset

// --- Input
void setInput(const InputState& state);
void setPointer(Point screenPosition);
// One step per pass of a tracking loop: each inputState() read takes the next step (its
// buttons, modifiers and pointer); after the last step, that step holds.
struct InputStep {
    InputState state;
    Point pointer;
};
void scriptInput(const std::vector<InputStep>& steps);
void setButtonsSwapped(bool swapped);
void setDoubleClickTime(uint32_t milliseconds);

// --- Windows
// Where the parent window handle lies on the simulated screen (default (0, 0)). The parent is a
// top-level window, of the size of the window in it unless it is given one after it is placed.
void placeParent(void* parent, Point screenOrigin);
void sizeParent(void* parent, int32_t width, int32_t height);
Window* lastCreatedWindow();
size_t openWindowCount();
// The window's pixels, as a device for reading back.
Device* windowPixels(Window* window);
bool isDropTarget(Window* window);
// Delivers an event to the window's handler at once and answers what the handler answered.
bool deliver(Window* window, const Event& event);
// Queues an event for the window's handler; dispatchPendingEvents of that window, and only of
// that one, hands it out, in the order posted.
void post(Window* window, const Event& event);
size_t postedEvents(Window* window); // events and edit box notifications waiting

// Queues a paint of `area`; dispatchOnePendingPaint of the window delivers it with a window
// device.
void invalidate(Window* window, const Rect& area);
size_t pendingPaints();

// --- Resources beyond those compiled in (looked up first)
void addResource(const std::string& type, int32_t number, const std::vector<uint8_t>& bytes);
// A plain bitmap: rows top-down, each pixel red | green << 8 | blue << 16.
void addBitmapResource(int32_t number, int32_t width, int32_t height,
                       const std::vector<Colour>& pixels);

// --- Cursors
CursorShape cursorShape(Cursor* cursor);

// --- Edit boxes
EditBox* openEditBox(); // the most recently created box still open, or null
Rect editBoxArea(EditBox* box);
const EditBoxStyle& editBoxStyle(EditBox* box);
bool editBoxAllSelected(EditBox* box);
// Replaces the selection, or inserts at the caret, as typing would; control characters are
// refused and the text stays within 255 characters.
void typeInto(EditBox* box, const std::string& text);
enum class EditKey { Backspace, Delete, Left, Right, Home, End };
void pressEditKey(EditBox* box, EditKey key);
// Hands a notification to the box's handler at once.
void signal(EditBox* box, EditBoxEvent event);
// Queues a notification behind the events of the box's window, for that window's
// dispatchPendingEvents; a box whose window is gone (or that was made without one) gets none.
void post(EditBox* box, EditBoxEvent event);

// --- Thread services
int32_t threadServicesDepth();

} // namespace platform::headless
