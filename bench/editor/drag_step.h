// One gain slider dragged through the editor's tracking loop, which runs inside the host's idle
// call and asks the host for idle after each of its redraws: at every such request the pointer
// moves on by ten pixels, so each pass between two requests is one drag step (the move read,
// the value set and sent to the host, the controls and the curve redrawn).
#pragma once

#include <vector>

#include "bench/editor/editor_host.h"

struct DragStepTimes {
    std::vector<double> processorSeconds; // the host's thread, between two idle requests
    std::vector<double> wallSeconds;      // the same, with the loop's own pacing
};

// Drags band 2's gain slider for `steps` steps; empty times when the loop never began.
DragStepTimes timeDragSteps(EditorHost& host, int steps);
