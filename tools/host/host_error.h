// The one kind of failure the tool reports: a message for the user, printed on one line.
#pragma once

#include <stdexcept>
#include <string>

// The tool's name, which starts every message it writes.
constexpr const char* kToolName = "tarvic-host";

class HostError : public std::runtime_error {
  public:
    explicit HostError(const std::string& message) : std::runtime_error(message) {}
};
