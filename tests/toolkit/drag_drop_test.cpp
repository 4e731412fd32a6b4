// Proves the drop target of the frame window: the platform's drag events reach the view under
// the pointer (read from the platform, not taken from the event) as enter, move, leave and
// drop followed by leave; the source hears "move" on enter and every move; events without a
// drag in progress do nothing; a new enter ends a drag that never ended; the target's own
// reference counting and interface answers; its registration with the frame's window.
#include "tests/toolkit/frame_fixture.h"
#include "toolkit/process_state.h"
#include "toolkit/views/drop_target.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

class DragDropTest : public FrameTest {
  protected:
    // A drag event with the pointer at frame point (h, v); the event's own position lies
    // elsewhere, since the drop target reads the pointer itself.
    bool drag(platform::EventType type, int32_t h, int32_t v, int32_t items = 0) {
        platform::headless::setPointer({kParentOrigin.x + h, kParentOrigin.y + v});
        platform::Event e = event(type);
        e.position = {-500, -500};
        e.itemCount = items;
        return platform::headless::deliver(window(), e);
    }
};

class CountedTarget : public CDropTarget {
  public:
    CountedTarget(CFrame* frame, int* destroyed) : CDropTarget(frame), destroyed(destroyed) {}
    ~CountedTarget() override { ++*destroyed; }

  private:
    int* destroyed;
};

} // namespace

TEST_F(DragDropTest, TheFrameWindowIsADropTargetWhileTheFrameLives) {
    EXPECT_TRUE(frame->isDropTargetEnabled());
    EXPECT_TRUE(platform::headless::isDropTarget(window()));
    EXPECT_TRUE(frame->enableDropTarget(true)); // a fresh target replaces the old one
    EXPECT_TRUE(platform::headless::isDropTarget(window()));
    EXPECT_TRUE(frame->enableDropTarget(false));
    EXPECT_FALSE(platform::headless::isDropTarget(window()));
    EXPECT_FALSE(drag(platform::EventType::DragEnter, 20, 20, 1));
    EXPECT_TRUE(left->events.empty());
}

TEST_F(DragDropTest, EventsReachTheViewUnderThePointer) {
    using T = platform::EventType;
    struct Step {
        T type;
        int32_t h, v;
        bool answer; // "move" told to the source
        std::vector<std::string> left, right;
    };
    const std::vector<Step> steps = {
        {T::DragEnter, 20, 20, true, {"enter"}, {}},
        {T::DragMove, 21, 22, true, {"enter", "move"}, {}},
        {T::DragMove, 70, 20, true, {"enter", "move", "leave"}, {"enter"}},
        {T::Drop, 71, 21, true, {"enter", "move", "leave"}, {"enter", "drop", "leave"}},
        // Nothing is in progress any more: these do nothing.
        {T::DragMove, 20, 20, false, {"enter", "move", "leave"}, {"enter", "drop", "leave"}},
        {T::DragLeave, 20, 20, false, {"enter", "move", "leave"}, {"enter", "drop", "leave"}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(drag(step.type, step.h, step.v, 3), step.answer) << int(step.type);
        EXPECT_EQ(left->events, step.left) << int(step.type);
        EXPECT_EQ(right->events, step.right) << int(step.type);
    }
    EXPECT_EQ(right->lastWhere, CPoint(71, 21)); // the drop, in the view's parent's space
    EXPECT_EQ(currentDrag, nullptr);
}

TEST_F(DragDropTest, TheViewSeesTheItemCountThePlatformGave) {
    for (int32_t items : {1, 3, 0}) {
        left->events.clear();
        drag(platform::EventType::DragEnter, 20, 20, items);
        EXPECT_EQ(left->lastDragCount, items);
        drag(platform::EventType::DragLeave, 20, 20);
        EXPECT_EQ(left->events, (std::vector<std::string>{"enter", "leave"}));
    }
}

TEST_F(DragDropTest, AnEnterDuringADragEndsTheOldDragFirst) {
    drag(platform::EventType::DragEnter, 20, 20, 1);
    drag(platform::EventType::DragEnter, 20, 20, 2);
    EXPECT_EQ(left->events, (std::vector<std::string>{"enter", "leave", "enter"}));
    EXPECT_EQ(left->lastDragCount, 2);
    drag(platform::EventType::DragLeave, 20, 20);
    EXPECT_EQ(currentDrag, nullptr);
}

TEST_F(DragDropTest, TheDropTargetCountsItsOwnReferences) {
    int destroyed = 0;
    auto* target = new CountedTarget(frame, &destroyed);
    EXPECT_EQ(target->addRef(), 1);
    EXPECT_EQ(target->addRef(), 2);
    EXPECT_EQ(target->release(), 1);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(target->release(), 0);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(DragDropTest, TheDropTargetAnswersForItsTwoInterfacesOnly) {
    const uint8_t dropTarget[16] = {0x22, 0x01, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    const uint8_t unknown[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    const uint8_t other[16] = {0x23, 0x01, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    int destroyed = 0;
    auto* target = new CountedTarget(frame, &destroyed);
    void* out = nullptr;
    EXPECT_EQ(target->queryInterface(dropTarget, &out), kResultOk);
    EXPECT_EQ(out, target);
    EXPECT_EQ(target->queryInterface(unknown, &out), kResultOk);
    EXPECT_EQ(target->queryInterface(other, &out), kResultNoInterface);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(target->release(), 1); // the two successful answers each added one
    EXPECT_EQ(target->release(), 0);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(DragDropTest, WithoutDataOrFrameAnEnterIsRefused) {
    CDropTarget* target = new CDropTarget(nullptr);
    target->addRef();
    DropEffect effect = kDropEffectMove;
    int data = 0;
    target->dragEnter(&data, 1, &effect);
    EXPECT_EQ(effect, kDropEffectNone);
    EXPECT_EQ(currentDrag, nullptr);
    effect = kDropEffectMove;
    target->dragOver(&effect);
    EXPECT_EQ(effect, kDropEffectMove); // left as passed
    target->release();
}
