// Must compile: the toolkit sees itself and the platform contract; this keeps the probes above
// honest (they fail for the layering, not for a broken set-up).
#include "platform/platform.h"
#include "toolkit/views/frame.h"
