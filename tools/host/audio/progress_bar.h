// A one-line progress bar for long work, redrawn in place on a terminal.
#pragma once

#include <cstdint>
#include <ostream>

class ProgressBar {
  public:
    // A bar that draws nothing when `enabled` is false.
    ProgressBar(std::ostream& out, int64_t total, double secondsPerUnit, bool enabled);
    ~ProgressBar();

    // Work beyond the total (an input longer than its header said) shows as the total.
    void update(int64_t done);
    // Ends the line drawn so far, so that a message can be written under it; the next update
    // draws the bar again below the message.
    void breakLine();
    // Ends the line; the bar draws nothing afterwards.
    void finish();

    // Shown only where someone watches: a terminal, not --quiet, and work long enough to wait.
    static bool wanted(bool quiet, double seconds);

  private:
    std::ostream& out;
    int64_t total;
    double secondsPerUnit;
    bool enabled;
    int shownPercent = -1;
};
