// Shared libraries loaded when one of their functions is first called (see
// cmake/lazy_libraries.sh, which writes the table for each program or library that uses this).
#pragma once

#include <cstddef>

struct LazyTable {
    const char* const* libraries; // file names, as the dynamic loader looks them up
    size_t libraryCount;
    const char* const* names; // the functions
    const unsigned char* libraryOf;
    void** slots; // each function's address once its library is loaded
    size_t count;
};

extern const LazyTable lazyTable;

// Loads every library of the table now, unless it is loaded already; false, with the reason
// written to `why` (when not null), if one cannot be loaded or lacks one of its functions.
// Whoever needs the libraries asks this first, so that a missing library is a failure it can
// report rather than the end of the process at the first call. Weak: code that is also linked
// into programs without lazy libraries calls it only where it is there.
__attribute__((weak)) bool loadLazyLibraries(const char** why);
