// The title of the --edit window: the parameter shows while its gesture is open and for a
// moment after it ends or after a change without a gesture; an end without a beginning ends
// nothing, and two gestures at once keep it until both are over.
#include <gtest/gtest.h>

#include "tools/host/design/editing_title.h"

namespace {
using Clock = EditingTitle::Clock;
using std::chrono::milliseconds;

const Clock::time_point start = Clock::now();
Clock::time_point at(int ms) {
    return start + milliseconds(ms);
}

constexpr int kLinger = int(EditingTitle::kLinger.count());
const std::string kPlain = "Tarvic";
const std::string kGain = "Tarvic \u2014 Gain 3: -4 dB";
} // namespace

TEST(EditingTitle, PlainUntilSomethingMoves) {
    EditingTitle title("Tarvic");
    EXPECT_EQ(kPlain, title.text(at(0)));
    title.gestureEnds(2, at(0));
    EXPECT_EQ(kPlain, title.text(at(1))) << "an end without a beginning";
}

TEST(EditingTitle, ShowsTheParameterWhileItsGestureIsOpenAndAMomentAfter) {
    EditingTitle title("Tarvic");
    title.gestureBegins(2, "Gain 3: 0 dB");
    EXPECT_EQ("Tarvic \u2014 Gain 3: 0 dB", title.text(at(0)));
    title.valueChanged("Gain 3: -4 dB", at(10));
    EXPECT_EQ(kGain, title.text(at(10 + 10 * kLinger))) << "held for as long as the gesture";
    title.gestureEnds(2, at(20 * kLinger));
    EXPECT_EQ(kGain, title.text(at(21 * kLinger - 1)));
    EXPECT_EQ(kPlain, title.text(at(21 * kLinger)));
}

TEST(EditingTitle, AChangeWithoutAGestureShowsForAMoment) {
    EditingTitle title("Tarvic");
    title.valueChanged("Gain 3: -4 dB", at(0));
    EXPECT_EQ(kGain, title.text(at(kLinger - 1)));
    EXPECT_EQ(kPlain, title.text(at(kLinger)));
}

TEST(EditingTitle, OverlappingGesturesKeepItUntilTheLastEnds) {
    EditingTitle title("Tarvic");
    title.gestureBegins(2, "Gain 3: 0 dB");
    title.gestureBegins(12, "Q Factor 3: 10.00");
    title.gestureEnds(12, at(0));
    title.gestureEnds(7, at(0));
    EXPECT_EQ("Tarvic \u2014 Q Factor 3: 10.00", title.text(at(10 * kLinger)));
    title.gestureEnds(2, at(10 * kLinger));
    EXPECT_EQ(kPlain, title.text(at(11 * kLinger)));
}
