// The progress bar's line: it fills with the work, ends with a newline, and a disabled bar
// writes nothing at all.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/host/audio/progress_bar.h"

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

// Messages written between updates get a line of their own, and the bar comes back below them.
// Work beyond the total (a file longer than its header said) shows as the total.
TEST(ProgressBar, MakesWayForMessagesAndStopsAtTheTotal) {
    std::ostringstream out;
    ProgressBar bar(out, 1000, 0.01, true);
    bar.breakLine(); // nothing drawn yet: nothing to end
    EXPECT_EQ("", out.str());
    bar.update(500);
    bar.breakLine();
    out << "message\n";
    bar.update(500);
    EXPECT_EQ("\r[" + std::string(20, '#') + std::string(20, '-') + "]  50%  5.0 of 10.0 s\n" +
                  "message\n\r[" + std::string(20, '#') + std::string(20, '-') +
                  "]  50%  5.0 of 10.0 s",
              out.str());
    out.str("");
    bar.update(1500);
    EXPECT_EQ("\r[" + std::string(40, '#') + "] 100%  10.0 of 10.0 s", out.str());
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
