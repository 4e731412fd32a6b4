/*
 * Writes an output through its open descriptor, either a byte vector or a cairo surface encoded as
 * PNG, and turns any failure into a HostError naming the target. Both paths end in writeAll, which
 * loops until every byte is written. For PNG, cairo hands chunks to writePngBytes, and the
 * PngStream carries the descriptor in and a failed write's errno back out to writePng.
 */
#include "tools/host/outputs/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/host/run/host_error.h"

namespace {
// Writes all of `size` bytes; answers 0 or the errno of the write that failed.
int writeAll(int descriptor, const unsigned char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = write(descriptor, data, size);
        // A write interrupted by a signal is retried; any other error stops the loop and is
        // answered.
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        if (written == 0) return EIO;
        data += written;
        size -= size_t(written);
    }
    return 0;
}

struct PngStream {
    int descriptor;
    int error = 0; // errno of the first failed write
};

cairo_status_t writePngBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* stream = static_cast<PngStream*>(closure);
    stream->error = writeAll(stream->descriptor, data, length);
    return stream->error ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}
} // namespace

void failWriting(const OutputFile& output, const std::string& cause) {
    throw HostError("cannot write '" + output.target +
                    "': " + (cause.empty() ? std::strerror(errno) : cause));
}

void writeWholeFile(const OutputFile& output, const std::vector<unsigned char>& bytes) {
    if (const int error = writeAll(output.descriptor, bytes.data(), bytes.size()))
        failWriting(output, std::strerror(error));
}

void writePng(const OutputFile& output, cairo_surface_t* surface) {
    PngStream stream{output.descriptor};
    const cairo_status_t status =
        cairo_surface_write_to_png_stream(surface, writePngBytes, &stream);
    // The write's own errno is checked first, since it names the cause more exactly than cairo's
    // generic write error.
    if (stream.error) failWriting(output, std::strerror(stream.error));
    if (status != CAIRO_STATUS_SUCCESS) failWriting(output, cairo_status_to_string(status));
}
