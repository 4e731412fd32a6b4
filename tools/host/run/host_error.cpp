#include "tools/host/run/host_error.h"

#include <cerrno>
#include <cstring>

// The cause is the errno of the write that failed: set by the flush here, or, when the stream
// failed before, left by that write (callers clear errno before they write).
void requireWritten(std::ostream& out, const std::string& what) {
    if (out) {
        errno = 0;
        out.flush();
    }
    if (out) return;
    const int error = errno;
    throw HostError("cannot write " + what + ": " +
                    (error ? std::strerror(error) : "the stream failed"));
}
