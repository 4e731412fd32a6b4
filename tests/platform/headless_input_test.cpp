// Proves the headless back end's simulated time, input script, cursors and resources: all of it
// deterministic, so tracking loops and timers can be tested pass by pass.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"

using namespace platform;

namespace {

// Resets the headless back end before and after each test, because its clock, scripted input,
// settings, cursor and added resources are state shared by the whole process.
class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override { headless::reset(); }
    void TearDown() override { headless::reset(); }
};

} // namespace

// Sleeping 4 ms and advancing by 100 ms give 104. totalSlept counts only the sleep.
TEST_F(HeadlessTest, ClockMovesOnlyBySleepingOrWhenAdvanced) {
    EXPECT_EQ(tickCount(), 0u);
    sleepMilliseconds(4);
    headless::advanceClock(100);
    EXPECT_EQ(tickCount(), 104u);
    EXPECT_EQ(headless::totalSlept(), 4u);
    EXPECT_EQ(tickCount(), 104u); // reading does not move it
}

// Each inputState read advances the script by one step, while pointer reads report the current
// step's position without advancing. The first read gives the button down at 10,10, the second
// adds Shift at 12,30, and the third releases at 15,40; any read after that stays on the last
// step.
TEST_F(HeadlessTest, ScriptedInputAdvancesOneStepPerReadAndHoldsTheLast) {
    const InputState down{true, false, false, false, false, false};
    const InputState shifted{true, false, false, true, false, false};
    headless::scriptInput({{down, {10, 10}}, {shifted, {12, 30}}, {InputState{}, {15, 40}}});

    EXPECT_TRUE(inputState().primaryButton);
    EXPECT_EQ(pointerScreenPosition().y, 10);
    EXPECT_EQ(pointerScreenPosition().y, 10); // the pointer belongs to the current step
    EXPECT_TRUE(inputState().shift);
    EXPECT_EQ(pointerScreenPosition().x, 12);
    EXPECT_FALSE(inputState().primaryButton);
    EXPECT_FALSE(inputState().primaryButton);
    EXPECT_EQ(pointerScreenPosition().y, 40);
}

// The defaults are unswapped buttons and a 500 ms double-click time; the setters change what the
// platform queries answer afterwards.
TEST_F(HeadlessTest, SystemSettingsAreSimulated) {
    EXPECT_FALSE(buttonsSwapped());
    EXPECT_EQ(doubleClickTime(), 500u);
    headless::setButtonsSwapped(true);
    headless::setDoubleClickTime(200);
    EXPECT_TRUE(buttonsSwapped());
    EXPECT_EQ(doubleClickTime(), 200u);
}

// systemCursor hands back the same object for a shape every time, and different shapes give
// different objects.
TEST_F(HeadlessTest, CursorsKeepTheirShape) {
    EXPECT_EQ(headless::cursorShape(currentCursor()), CursorShape::Arrow);
    Cursor* hand = systemCursor(CursorShape::Hand);
    EXPECT_EQ(systemCursor(CursorShape::Hand), hand);
    EXPECT_NE(systemCursor(CursorShape::Wait), hand);
    setCursor(hand);
    EXPECT_EQ(currentCursor(), hand);
    setCursor(nullptr); // ignored
    EXPECT_EQ(headless::cursorShape(currentCursor()), CursorShape::Hand);
}

// An added three-byte PNG 128 shadows the compiled-in one of more than 1000 bytes, and reset
// removes the addition. An unknown type or a null type finds nothing.
TEST_F(HeadlessTest, AddedResourcesComeBeforeTheCompiledInOnes) {
    ResourceBytes found{};
    ASSERT_TRUE(findResource("PNG", 128, found));
    EXPECT_GT(found.size, 1000u);
    headless::addResource("PNG", 128, {1, 2, 3});
    ASSERT_TRUE(findResource("PNG", 128, found));
    EXPECT_EQ(found.size, 3u);
    EXPECT_FALSE(findResource("BMP", 128, found));
    EXPECT_FALSE(findResource(nullptr, 128, found));
    headless::reset();
    ASSERT_TRUE(findResource("PNG", 128, found));
    EXPECT_GT(found.size, 3u);
}

// The pixels are given top row first but stored bottom row first, as 4-byte pixels. The blue row
// therefore puts 0xFF in byte 0, its blue channel, and the red row's red channel is byte 2 of the
// next pixel. Number 7 finds nothing until it is added.
TEST_F(HeadlessTest, PlainBitmapResourcesAreBottomUpWithoutAlpha) {
    EXPECT_EQ(loadBitmapResource(7), nullptr);
    headless::addBitmapResource(7, 1, 2, {0x0000FF, 0xFF0000}); // red above blue
    Image* image = loadBitmapResource(7);
    ASSERT_NE(image, nullptr);
    const uint8_t* bits = imageBits(image);
    EXPECT_EQ(bits[0], 0xFF); // the bottom (blue) row comes first
    EXPECT_EQ(bits[4 + 2], 0xFF);
    destroyImage(image);
}

// Begin and end calls nest: two begins and one end leave a depth of 1, and the second end brings
// it back to 0.
TEST_F(HeadlessTest, ThreadServicesArePaired) {
    beginThreadServices();
    beginThreadServices();
    endThreadServices();
    EXPECT_EQ(headless::threadServicesDepth(), 1);
    endThreadServices();
    EXPECT_EQ(headless::threadServicesDepth(), 0);
}
