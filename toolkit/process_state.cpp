/*
 * Defines the process-wide values, each starting at false, zero or null.
 */
#include "toolkit/process_state.h"

namespace toolkit {

bool buttonsSwapped = false;
int32_t knobMouseMode = 0;
int32_t frameWindowCount = 0;
CDragContainer* currentDrag = nullptr;

} // namespace toolkit
