// The limits of the process that the tool's work runs into.
#pragma once

#include <cstddef>

// Raises the soft limit on open files to the hard one, as far as the system lets it, and
// answers the limit now in force (SIZE_MAX when there is none).
size_t raiseOpenFileLimit();
