// The toolkit's few process-wide values, gathered here so that they are easy to see. Everything
// else belongs to an instance: a host loads many instances into one process.
#pragma once

namespace toolkit {

// The user swapped the primary and secondary mouse buttons; read by the frame when it
// registers its window class, used by CDrawContext::getMouseButtons.
extern bool buttonsSwapped;

} // namespace toolkit
