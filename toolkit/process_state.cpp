#include "toolkit/process_state.h"

namespace toolkit {

bool buttonsSwapped = false;

} // namespace toolkit
