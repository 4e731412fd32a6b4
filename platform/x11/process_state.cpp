/*
 * Defines the one process-wide state shared by every x11 back-end file.
 */
#include "platform/x11/process_state.h"

namespace platform::x11_detail {

ProcessState process;

} // namespace platform::x11_detail
