/*
 * Draws a 40-cell bar on one line, returning to the line's start with a carriage return at each
 * redraw, and redraws only when the whole percentage changes. finish draws 100% and ends the line;
 * since the destructor calls it, the line is ended however the caller leaves, and a disabled bar,
 * including one with no total, writes nothing.
 */
#include "tools/host/audio/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
constexpr int kBarWidth = 40;
// Shorter inputs finish before a bar would be read.
constexpr double kSecondsWorthABar = 5.0;
} // namespace

ProgressBar::ProgressBar(std::ostream& out, int64_t total, double secondsPerUnit, bool enabled)
    : out(out), total(total), secondsPerUnit(secondsPerUnit), enabled(enabled && total > 0) {}

ProgressBar::~ProgressBar() {
    finish();
}

bool ProgressBar::wanted(bool quiet, double seconds) {
    return !quiet && seconds > kSecondsWorthABar && isatty(STDERR_FILENO);
}

void ProgressBar::update(int64_t done) {
    if (!enabled) return;
    done = std::clamp<int64_t>(done, 0, total);
    // The bar is enabled only with a positive total, so this never divides by zero; 1500 of 6000
    // gives 25 percent and 10 filled cells.
    const int percent = int(done * 100 / total);
    // Redrawing only when the figure changes keeps the terminal traffic small.
    if (percent == shownPercent) return;
    shownPercent = percent;
    const int filled = percent * kBarWidth / 100;
    char line[128];
    std::snprintf(line, sizeof line, "\r[%s%s] %3d%%  %.1f of %.1f s",
                  std::string(filled, '#').c_str(), std::string(kBarWidth - filled, '-').c_str(),
                  percent, double(done) * secondsPerUnit, double(total) * secondsPerUnit);
    out << line << std::flush;
}

void ProgressBar::breakLine() {
    if (!enabled || shownPercent < 0) return;
    out << '\n' << std::flush;
    shownPercent = -1;
}

void ProgressBar::finish() {
    if (!enabled) return;
    update(total);
    out << '\n' << std::flush;
    enabled = false;
}
