/*
 * Flushes a stream and throws HostError with errno's text, or a plain fallback, when the stream
 * has failed.
 */
#include "tools/host/host_error.h"

#include <cerrno>
#include <cstring>

void requireWritten(std::ostream& out, const std::string& what) {
    errno = 0;
    out.flush();
    if (out) return;
    const int error = errno;
    throw HostError("cannot write " + what + ": " +
                    (error ? std::strerror(error) : "the stream failed"));
}
