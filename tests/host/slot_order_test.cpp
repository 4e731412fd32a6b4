// Proves that the effect classes keep the documented order of their virtual operations, which
// every class derived from them relies on.
#include <gtest/gtest.h>

#include "engine/tarvic.h"
#include "tests/support/slot_order.h"

// EXPECT_SLOT checks a member's position among the class's virtual operations. The base operations
// must occupy positions 1 to 24 without gaps, in exactly the listed order.
TEST(SlotOrder, AudioEffect) {
    EXPECT_SLOT(&AudioEffect::dispatch, 1);
    EXPECT_SLOT(&AudioEffect::open, 2);
    EXPECT_SLOT(&AudioEffect::close, 3);
    EXPECT_SLOT(&AudioEffect::suspend, 4);
    EXPECT_SLOT(&AudioEffect::resume, 5);
    EXPECT_SLOT(&AudioEffect::setSampleRate, 6);
    EXPECT_SLOT(&AudioEffect::setBlockSize, 7);
    EXPECT_SLOT(&AudioEffect::process, 8);
    EXPECT_SLOT(&AudioEffect::processDouble, 9);
    EXPECT_SLOT(&AudioEffect::setParameter, 10);
    EXPECT_SLOT(&AudioEffect::getParameter, 11);
    EXPECT_SLOT(&AudioEffect::setParameterAndNotify, 12);
    EXPECT_SLOT(&AudioEffect::getCurrentProgram, 13);
    EXPECT_SLOT(&AudioEffect::selectProgram, 14);
    EXPECT_SLOT(&AudioEffect::setProgramName, 15);
    EXPECT_SLOT(&AudioEffect::getProgramName, 16);
    EXPECT_SLOT(&AudioEffect::getParameterUnit, 17);
    EXPECT_SLOT(&AudioEffect::getParameterText, 18);
    EXPECT_SLOT(&AudioEffect::getParameterName, 19);
    EXPECT_SLOT(&AudioEffect::getChunk, 20);
    EXPECT_SLOT(&AudioEffect::setChunk, 21);
    EXPECT_SLOT(&AudioEffect::getEffectRecord, 22);
    EXPECT_SLOT(&AudioEffect::hostIdle, 23);
    EXPECT_SLOT(&AudioEffect::processAccumulating, 24);
}

// The extended class continues at 25 and runs through 39, after the base's last position, so its
// additions leave every base position where it was.
TEST(SlotOrder, AudioEffectXAppendsAfterTheBase) {
    EXPECT_SLOT(&AudioEffectX::isParameterAutomatable, 25);
    EXPECT_SLOT(&AudioEffectX::hostBeginEdit, 26);
    EXPECT_SLOT(&AudioEffectX::hostEndEdit, 27);
    EXPECT_SLOT(&AudioEffectX::getProgramNameAt, 28);
    EXPECT_SLOT(&AudioEffectX::hostCanDo, 29);
    EXPECT_SLOT(&AudioEffectX::getTailSize, 30);
    EXPECT_SLOT(&AudioEffectX::getEffectName, 31);
    EXPECT_SLOT(&AudioEffectX::getVendorName, 32);
    EXPECT_SLOT(&AudioEffectX::getProductName, 33);
    EXPECT_SLOT(&AudioEffectX::getVendorVersion, 34);
    EXPECT_SLOT(&AudioEffectX::canDo, 35);
    EXPECT_SLOT(&AudioEffectX::getInterfaceVersion, 36);
    EXPECT_SLOT(&AudioEffectX::getCategory, 37);
    EXPECT_SLOT(&AudioEffectX::hostSizeWindow, 38);
    EXPECT_SLOT(&AudioEffectX::requestMidiEvents, 39);
}

// Overrides must land on the positions of the base declarations they replace: process at 8,
// selectProgram at 14, setChunk at 21, getEffectName at 31, getCategory at 37, and the vendor
// name, overridden in EffectBase<TarvicProgram>, at 32.
TEST(SlotOrder, OverridesKeepTheirBaseSlots) {
    EXPECT_SLOT(&Tarvic::process, 8);
    EXPECT_SLOT(&Tarvic::selectProgram, 14);
    EXPECT_SLOT(&Tarvic::setChunk, 21);
    EXPECT_SLOT(&Tarvic::getEffectName, 31);
    EXPECT_SLOT(&Tarvic::getCategory, 37);
    EXPECT_SLOT(&EffectBase<TarvicProgram>::getVendorName, 32);
}
