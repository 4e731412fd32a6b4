// The toolkit's few process-wide values, gathered here so that they are easy to see. Everything
// else belongs to an instance: a host loads many instances into one process.
#pragma once

#include <cstdint>

namespace toolkit {

// The user swapped the primary and secondary mouse buttons; read by the frame when it
// registers its window class, used by CDrawContext::getMouseButtons.
extern bool buttonsSwapped;

// How knobs follow the mouse, as the host chose it for every editor of the process: written by
// the editor's setKnobMouseMode, read through CFrame::getKnobMouseMode. 0 until a host chooses.
extern int32_t knobMouseMode;

// Frame windows created and not yet destroyed: the first one reads buttonsSwapped.
extern int32_t frameWindowCount;

// The drag in progress over a frame window, holding its construction reference; null when
// there is none. One for the whole process: there is one pointer to drag with.
class CDragContainer;
extern CDragContainer* currentDrag;

} // namespace toolkit
