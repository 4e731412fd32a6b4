/*
 * Lifts the soft open-file limit to the hard one. A failed getrlimit answers SIZE_MAX, and a
 * refused raise keeps the old limit.
 */
#include "tools/host/outputs/process_limits.h"

#include <sys/resource.h>

#include <cstdint>

size_t raiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return SIZE_MAX;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    return limit.rlim_cur == RLIM_INFINITY ? SIZE_MAX : size_t(limit.rlim_cur);
}
