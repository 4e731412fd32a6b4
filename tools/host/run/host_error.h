// The one kind of failure the tool reports: a message for the user, printed on one line.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>

// The tool's name, which starts every message it writes.
constexpr const char* kToolName = "tarvic-host";

class HostError : public std::runtime_error {
  public:
    explicit HostError(const std::string& message) : std::runtime_error(message) {}
};

// A failure that leaves a thread of ours inside a library call that never returns (connecting
// to a display that never answers): the process ends right after the message, so that no exit
// handler of that library runs while the thread is still in it.
class AbandonedCallError : public HostError {
  public:
    using HostError::HostError;
};

// Throws HostError when what was written to `out` did not all arrive (a full device, a closed
// file): the stream is flushed first, so nothing is left to fail later unseen.
void requireWritten(std::ostream& out, const std::string& what);
