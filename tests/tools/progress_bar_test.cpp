// The progress bar's line: it fills with the work, ends with a newline, and a disabled bar
// writes nothing at all.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/host/progress_bar.h"

TEST(ProgressBar, FillsWithTheWorkAndEndsTheLine) {
    std::ostringstream out;
    {
        ProgressBar bar(out, 1000, 0.01, true);
        bar.update(250);
        EXPECT_EQ("\r[" + std::string(10, '#') + std::string(30, '-') + "]  25%  2.5 of 10.0 s",
                  out.str());
        bar.update(251); // the same percentage: nothing new is drawn
        EXPECT_EQ(std::string::npos, out.str().find("2.5 of 10.0 s\r"));
    }
    EXPECT_NE(std::string::npos, out.str().find("] 100%  10.0 of 10.0 s\n"));
}

TEST(ProgressBar, DisabledBarWritesNothing) {
    std::ostringstream out;
    {
        ProgressBar bar(out, 1000, 0.01, false);
        bar.update(500);
        bar.finish();
    }
    EXPECT_EQ("", out.str());
}

TEST(ProgressBar, ShortWorkAndQuietRunsWantNone) {
    EXPECT_FALSE(ProgressBar::wanted(true, 600.0));
    EXPECT_FALSE(ProgressBar::wanted(false, 2.0));
}
