// The title of the window in which the user designs: the tool's name, and while a control is
// moved the parameter and its value as the effect shows them. The parameter stays a moment
// after the movement ends, so that a value typed into a field, or changed without a gesture
// around it, can be read.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class EditingTitle {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kLinger{1500};

    explicit EditingTitle(std::string name) : name(std::move(name)) {}

    // `parameter` describes the parameter at that moment, e.g. "Gain 3: -4 dB".
    void gestureBegins(int32_t index, const std::string& parameter);
    void valueChanged(const std::string& parameter, Clock::time_point now);
    void gestureEnds(int32_t index, Clock::time_point now);

    std::string text(Clock::time_point now) const;

  private:
    std::string name;
    std::string parameter;             // the parameter last moved, described
    std::vector<int32_t> openGestures; // one entry per begun gesture not yet ended
    Clock::time_point shownUntil{};    // when no gesture is open
};
