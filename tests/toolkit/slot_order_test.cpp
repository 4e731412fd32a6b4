// Proves that the toolkit classes keep the documented order of their virtual operations, so a
// class added later that derives from them lines up.
#include <gtest/gtest.h>

#include "tests/support/slot_order.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/views/frame.h"

using namespace toolkit;

// Each check pins a virtual member to a slot number; the counter's two members take slots 1 and 2,
// so the bitmap's own members continue from 3.
TEST(SlotOrder, ReferenceCounterAndBitmap) {
    EXPECT_SLOT(&CReferenceCounter::release, 1);
    EXPECT_SLOT(&CReferenceCounter::retain, 2);
    EXPECT_SLOT(&CBitmap::draw, 3);
    EXPECT_SLOT(&CBitmap::drawTransparent, 4);
    EXPECT_SLOT(&CBitmap::drawAlphaBlend, 5);
    EXPECT_SLOT(&CBitmap::dispose, 6);
    EXPECT_SLOT(&CBitmap::loadFromResource, 7);
    EXPECT_SLOT(&CBitmap::loadFromFile, 8);
}

TEST(SlotOrder, View) {
    using Wheel3 = bool (CView::*)(CDrawContext*, const CPoint&, float);
    using Wheel4 = bool (CView::*)(CDrawContext*, const CPoint&, CMouseWheelAxis, float);
    // The view's own members also start at slot 3; slots 1 and 2 are not checked here.
    EXPECT_SLOT(&CView::draw, 3);
    EXPECT_SLOT(&CView::drawRect, 4);
    EXPECT_SLOT(&CView::overlapsRect, 5);
    EXPECT_SLOT(&CView::onMouseDown, 6);
    EXPECT_SLOT(&CView::setBackground, 7);
    EXPECT_SLOT(&CView::getBackground, 8);
    EXPECT_SLOT(&CView::onKeyDown, 9);
    EXPECT_SLOT(&CView::onKeyUp, 10);
    // Overloaded members need a cast to name one; the four-argument wheel handler must come before
    // the three-argument one.
    EXPECT_SLOT(static_cast<Wheel4>(&CView::onWheel), 11);
    EXPECT_SLOT(static_cast<Wheel3>(&CView::onWheel), 12);
    EXPECT_SLOT(&CView::onDrop, 13);
    EXPECT_SLOT(&CView::onDragEnter, 14);
    EXPECT_SLOT(&CView::onDragLeave, 15);
    EXPECT_SLOT(&CView::onDragMove, 16);
    EXPECT_SLOT(&CView::loseFocus, 17);
    EXPECT_SLOT(&CView::takeFocus, 18);
    EXPECT_SLOT(&CView::isDirty, 19);
    EXPECT_SLOT(&CView::setDirty, 20);
    EXPECT_SLOT(&CView::setMouseEnabled, 21);
    EXPECT_SLOT(&CView::isMouseEnabled, 22);
    EXPECT_SLOT(&CView::setMouseArea, 23);
    EXPECT_SLOT(&CView::getMouseArea, 24);
    EXPECT_SLOT(&CView::hitTest, 25);
    EXPECT_SLOT(&CView::setTransparent, 26);
    EXPECT_SLOT(&CView::isTransparent, 27);
    EXPECT_SLOT(&CView::setViewSize, 28);
    EXPECT_SLOT(&CView::getViewSize, 29);
    EXPECT_SLOT(&CView::onRemoved, 30);
    EXPECT_SLOT(&CView::onAttached, 31);
    EXPECT_SLOT(&CView::getPointerLocation, 32);
    EXPECT_SLOT(&CView::convertFromFrame, 33);
    EXPECT_SLOT(&CView::convertToFrame, 34);
    EXPECT_SLOT(&CView::getEditor, 35);
    EXPECT_SLOT(&CView::notify, 36);
    EXPECT_SLOT(&CView::repaintRect, 37);
    EXPECT_SLOT(&CView::getWantsFocus, 38);
    EXPECT_SLOT(&CView::setWantsFocus, 39);
    EXPECT_SLOT(&CView::isOfType, 40);
    EXPECT_SLOT(&CView::update, 41);
}

// A derived class keeps its base's slots and appends its own, so the container's first new member
// follows the view's last slot, 41.
TEST(SlotOrder, ViewContainerAppendsAfterTheView) {
    using AddWithArea = void (CViewContainer::*)(CView*, CRect&, bool);
    using AddView = void (CViewContainer::*)(CView*);
    // Overriding a member must not move it: the container's update stays where the view put it.
    EXPECT_SLOT(&CViewContainer::update, 41); // overrides keep their slot
    // The addView taking an area comes before the one-argument form.
    EXPECT_SLOT(static_cast<AddWithArea>(&CViewContainer::addView), 42);
    EXPECT_SLOT(static_cast<AddView>(&CViewContainer::addView), 43);
    EXPECT_SLOT(&CViewContainer::removeView, 44);
    EXPECT_SLOT(&CViewContainer::removeAll, 45);
    EXPECT_SLOT(&CViewContainer::isChild, 46);
    EXPECT_SLOT(&CViewContainer::countViews, 47);
    EXPECT_SLOT(&CViewContainer::getView, 48);
    EXPECT_SLOT(&CViewContainer::setBackgroundColor, 49);
    EXPECT_SLOT(&CViewContainer::getBackgroundColor, 50);
    EXPECT_SLOT(&CViewContainer::setBackgroundOffset, 51);
    EXPECT_SLOT(&CViewContainer::getBackgroundOffset, 52);
    EXPECT_SLOT(&CViewContainer::drawBackgroundArea, 53);
    EXPECT_SLOT(&CViewContainer::setUpdateMode, 54);
    EXPECT_SLOT(&CViewContainer::getUpdateMode, 55);
    EXPECT_SLOT(&CViewContainer::setDrawOffscreen, 56);
    EXPECT_SLOT(&CViewContainer::getViewUnderCursor, 57);
    EXPECT_SLOT(&CViewContainer::findViewAt, 58);
    EXPECT_SLOT(&CViewContainer::moveFocus, 59);
}

// The frame continues after the container's last slot, 59, which its own moveFocus override keeps.
TEST(SlotOrder, FrameAppendsAfterTheContainer) {
    using GetSizeByReference = bool (CFrame::*)(CRect&);
    using GetSizeByPointer = bool (CFrame::*)(CRect*);
    EXPECT_SLOT(&CFrame::moveFocus, 59);
    EXPECT_SLOT(&CFrame::open, 60);
    EXPECT_SLOT(&CFrame::close, 61);
    EXPECT_SLOT(&CFrame::isOpen, 62);
    EXPECT_SLOT(&CFrame::idle, 63);
    EXPECT_SLOT(&CFrame::pumpIdle, 64);
    EXPECT_SLOT(&CFrame::currentTicks, 65);
    EXPECT_SLOT(&CFrame::getKnobMouseMode, 66);
    EXPECT_SLOT(&CFrame::setPosition, 67);
    EXPECT_SLOT(&CFrame::getPosition, 68);
    EXPECT_SLOT(&CFrame::setSize, 69);
    // Both getSize forms exist; the reference form takes the earlier slot.
    EXPECT_SLOT(static_cast<GetSizeByReference>(&CFrame::getSize), 70);
    EXPECT_SLOT(static_cast<GetSizeByPointer>(&CFrame::getSize), 71);
    EXPECT_SLOT(&CFrame::setModalView, 72);
    EXPECT_SLOT(&CFrame::getModalView, 73);
    EXPECT_SLOT(&CFrame::beginParameterEdit, 74);
    EXPECT_SLOT(&CFrame::endParameterEdit, 75);
    EXPECT_SLOT(&CFrame::getCursorPosition, 76);
    EXPECT_SLOT(&CFrame::setCursor, 77);
    EXPECT_SLOT(&CFrame::setFocusView, 78);
    EXPECT_SLOT(&CFrame::getFocusView, 79);
    EXPECT_SLOT(&CFrame::enableDropTarget, 80);
    EXPECT_SLOT(&CFrame::isDropTargetEnabled, 81);
    EXPECT_SLOT(&CFrame::setOpenState, 82);
    EXPECT_SLOT(&CFrame::getOpenState, 83);
    EXPECT_SLOT(&CFrame::invalidate, 84);
    EXPECT_SLOT(&CFrame::suspendUpdates, 85);
    EXPECT_SLOT(&CFrame::areUpdatesSuspended, 86);
    // The last slot; a member appended to the frame would take 88.
    EXPECT_SLOT(&CFrame::drawView, 87);
}
