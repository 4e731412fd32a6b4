// Windows, their events, input state, time, cursors, the library's resources, the single-line
// edit box and drag and drop.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace platform {

struct Device;
struct Image;
struct Window;
struct EditBox;
struct Cursor;

// --- Events, handed as plain values to the one handler of a window. Drawing into the window
// happens only inside the handler of a Paint event or through a device obtained with
// getWindowDevice.
enum class EventType {
    Paint,       // `area`: the damaged rectangle, window coordinates; `device` paints it
    ButtonPress, // `position`: window coordinates
    Wheel,       // `position`: screen coordinates; `wheelDelta`: 120 per notch, away from the user;
                 // after the handler, the parent window gets the notch too
    Destroy,     // the window is going away from outside
    DragEnter,   // `position`: screen coordinates; `itemCount`: items the drag carries
    DragMove,
    DragLeave,
    Drop,
};

// Buttons and modifiers held.
struct InputState {
    bool primaryButton;
    bool middleButton;
    bool secondaryButton;
    bool shift;
    bool control;
    bool alt;
};

struct Event {
    EventType type;
    Rect area;
    Point position;
    int32_t wheelDelta;
    int32_t itemCount;
    Device* device;
    // ButtonPress: the buttons and modifiers as they were at the press, the pressed button
    // included, where the system records them (`pressStateKnown`). Events reach the editor
    // only at the host's next idle, when a quick click may already be over.
    InputState pressState{};
    bool pressStateKnown = false;
};

// The answer of a drag event: whether the drag source is told "move" (true) or "none".
using EventHandler = bool (*)(void* owner, const Event& event);

// --- Windows
// A visible child window of `parent` (the host's window handle) at (0, 0) of the parent; like
// any window just shown, it has a paint of its whole area pending.
Window* createChildWindow(void* parent, int32_t width, int32_t height, EventHandler handler,
                          void* owner);
void destroyWindow(Window* window);
void resizeWindow(Window* window, int32_t width, int32_t height); // keeps the position
Rect windowScreenRect(Window* window);
// Where the window lies among the host's windows. Its outer window is the first of the window
// and its ancestors that is a top-level window, or whose parent differs from the window in width
// or height by more than 60 pixels; the origin is that window's, in its parent's coordinates.
// The parent's rectangle is that of the host's window, in the coordinates of its own parent.
// Both are false when the window or the host's windows are gone.
bool outerWindowOrigin(Window* window, Point& origin);
bool parentWindowRect(Window* window, Rect& rect);
Device* getWindowDevice(Window* window);
void releaseWindowDevice(Window* window, Device* device);
// Each window's events wait for that window's own dispatch: the idle of one editor never hands
// an event to another editor's window, whose events stay queued until its own idle.
// Paints `window` when part of it waits for a paint; nothing else is handed out. The idle pump
// inside a control's tracking loop calls it.
void dispatchOnePendingPaint(Window* window);
// Hands the pending events of `window` and of its edit boxes to their handlers, in the order
// they arrived, then paints what waits for a paint. The editor's idle calls it; where the
// host's own loop already delivers window events, it does nothing.
void dispatchPendingEvents(Window* window);
// Hands `window` its destruction from outside when that waits, and nothing else: a control
// tracking the mouse in the idle pump learns that the host's window went away while presses
// and the rest stay queued.
void dispatchPendingDestruction(Window* window);
// Drag events reach the window's handler only while it is a drop target.
void setDropTarget(Window* window, bool enabled);

// --- Input, read synchronously
// What the system reports at the moment of asking, whatever has become of our windows.
InputState inputState();
bool buttonsSwapped(); // the user swapped the primary and secondary buttons
Point pointerScreenPosition();
uint32_t doubleClickTime(); // milliseconds; the desktop's setting where there is one

// --- Time
uint32_t tickCount(); // milliseconds, wrapping
void sleepMilliseconds(uint32_t milliseconds);

// --- Cursors
enum class CursorShape {
    Arrow,
    Wait,
    ResizeHorizontal,
    ResizeVertical,
    Move,
    ResizeNorthEastSouthWest,
    ResizeNorthWestSouthEast,
    NotAllowed,
    Hand,
};
Cursor* systemCursor(CursorShape shape);
Cursor* currentCursor();
void setCursor(Cursor* cursor);

// --- Resources of the library, by type and number
struct ResourceBytes {
    const uint8_t* data;
    size_t size;
};
bool findResource(const char* type, int32_t number, ResourceBytes& found);
// A plain bitmap resource (no alpha); null when there is none. The caller destroys it.
Image* loadBitmapResource(int32_t number);

// --- Single-line edit box over a window. Its text is 8-bit Windows-1252, as all text of the
// toolkit; the box's notifications are handed out by its window's dispatchPendingEvents.
enum class EditBoxEvent { FocusLost, Enter };
using EditBoxHandler = void (*)(void* owner, EditBoxEvent event);
struct EditBoxStyle {
    TextAlign align;
    int32_t fontPixelHeight;
    const char* fontFace;
    Colour textColour;
    Colour backColour;
};
// Opens with `text` (at most 255 characters kept), all of it selected, holding the keyboard
// focus; destroying the box gives the focus back to where it was, if the box still holds it.
EditBox* createEditBox(Window* parent, const Rect& area, const char* text,
                       const EditBoxStyle& style, EditBoxHandler handler, void* owner);
// Copies at most size - 1 characters and a terminator.
void editBoxText(EditBox* box, char* text, size_t size);
void destroyEditBox(EditBox* box);

// --- Per-thread services the windowing needs (paired calls)
void beginThreadServices();
void endThreadServices();

} // namespace platform
