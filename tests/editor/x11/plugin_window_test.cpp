// Proves the built plug-in's editor in a real host window, driven only as a host drives it:
// the editor's open opcode with the X id of the host's window, its idle opcode as the host's
// idle, its close opcode to close. The window shows exactly the pixels of the headless
// rendering of the same editor; several editors live side by side; a parent destroyed from
// outside leaves the next idle harmless; and a hundred opens and closes leave no X client and
// no memory behind.
#include <gtest/gtest.h>
#include <malloc.h>

#include <vector>

#include "tests/editor/x11/plugin_session.h"
#include "tests/platform/x11/test_host.h"
#include "tests/support/interface_numbers.h"

namespace {

using namespace plugin_session;

// The same editor opened into a headless window and painted once, in this process.
const Picture& freshRendering() {
    static const Picture picture = headlessRendering();
    return picture;
}

class PluginWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(freshRendering().empty());
        baselineClients = host.clientCount();
    }

    std::vector<::Window> children(::Window parent) {
        ::Window root = 0, above = 0, *list = nullptr;
        unsigned int count = 0;
        std::vector<::Window> found;
        if (XQueryTree(host.display(), parent, &root, &above, &list, &count))
            found.assign(list, list + count);
        if (list) XFree(list);
        return found;
    }
    bool showsTheEditor(::Window parent, int columns = kWidth) {
        return differing(windowPicture(host.display(), parent), freshRendering(), columns) == 0;
    }

    x11_test::TestHost host;
    int baselineClients = 0;
};

} // namespace

TEST_F(PluginWindowTest, TheHostWindowShowsTheHeadlessRenderingOfTheSameEditor) {
    const ::Window parent = host.createParent(40, 30, kWidth, kHeight);
    EffectRecord* effect = createEffect();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(dispatch(effect, wire::op::kEditorOpen, x11_test::TestHost::handle(parent)), 1);

    const std::vector<::Window> ours = children(parent);
    ASSERT_EQ(ours.size(), 1u) << "one child window in the host's window";
    XWindowAttributes attributes;
    XGetWindowAttributes(host.display(), ours[0], &attributes);
    EXPECT_EQ(attributes.width, kWidth);
    EXPECT_EQ(attributes.height, kHeight);
    EXPECT_EQ(attributes.x, 0);
    EXPECT_EQ(attributes.y, 0);

    idleUntil({effect}, [&] { return showsTheEditor(parent); });
    EXPECT_EQ(differing(windowPicture(host.display(), parent), freshRendering()), 0u);

    EXPECT_EQ(dispatch(effect, wire::op::kEditorClose), 0);
    XSync(host.display(), False);
    EXPECT_TRUE(children(parent).empty());
    EXPECT_EQ(host.clientCount(), baselineClients) << "the plug-in's X connection is closed";
    dispatch(effect, wire::op::kClose);
}

TEST_F(PluginWindowTest, EditorsOfTwoEffectsLiveSideBySide) {
    const ::Window first = host.createParent(0, 0, kWidth, kHeight);
    const ::Window second = host.createParent(600, 100, kWidth, kHeight);
    EffectRecord* one = createEffect();
    EffectRecord* other = createEffect();
    ASSERT_EQ(dispatch(one, wire::op::kEditorOpen, x11_test::TestHost::handle(first)), 1);
    ASSERT_EQ(dispatch(other, wire::op::kEditorOpen, x11_test::TestHost::handle(second)), 1);
    // The second window covers the first from column 600 on.
    EXPECT_TRUE(idleUntil({one, other},
                          [&] { return showsTheEditor(second) && showsTheEditor(first, 600); }));
    EXPECT_EQ(differing(windowPicture(host.display(), first), freshRendering(), 600), 0u);
    EXPECT_EQ(differing(windowPicture(host.display(), second), freshRendering()), 0u);
    dispatch(one, wire::op::kEditorClose);

    // Spoil what the second window shows, then let the server ask for all of it again (cairo
    // keeps 32 bytes for good after a partial copy to a window, which LeakSanitizer reports).
    const std::vector<::Window> ours = children(second);
    ASSERT_EQ(ours.size(), 1u);
    GC gc = XCreateGC(host.display(), ours[0], 0, nullptr);
    XFillRectangle(host.display(), ours[0], gc, 0, 0, kWidth, kHeight);
    XFreeGC(host.display(), gc);
    XClearArea(host.display(), ours[0], 0, 0, 0, 0, True);
    XSync(host.display(), False);
    ASSERT_FALSE(showsTheEditor(second));
    EXPECT_TRUE(idleUntil({other}, [&] { return showsTheEditor(second); }))
        << "painted from its back buffer again, after the other editor closed";
    dispatch(other, wire::op::kEditorClose);
    dispatch(one, wire::op::kClose);
    dispatch(other, wire::op::kClose);
    XSync(host.display(), False);
    EXPECT_EQ(host.clientCount(), baselineClients);
}

TEST_F(PluginWindowTest, AParentDestroyedFromOutsideLeavesTheNextIdleHarmless) {
    const ::Window parent = host.createParent(40, 30, kWidth, kHeight);
    EffectRecord* effect = createEffect();
    ASSERT_EQ(dispatch(effect, wire::op::kEditorOpen, x11_test::TestHost::handle(parent)), 1);
    ASSERT_TRUE(idleUntil({effect}, [&] { return showsTheEditor(parent); }));

    host.destroy(parent);
    for (int pass = 0; pass < 20; ++pass) {
        EXPECT_EQ(dispatch(effect, wire::op::kEditorIdle), 0);
        sleepFor(5);
    }
    EXPECT_EQ(dispatch(effect, wire::op::kEditorClose), 0);
    XSync(host.display(), False);
    EXPECT_EQ(host.clientCount(), baselineClients);

    // The editor opens again into a new window of the host's.
    const ::Window again = host.createParent(40, 30, kWidth, kHeight);
    ASSERT_EQ(dispatch(effect, wire::op::kEditorOpen, x11_test::TestHost::handle(again)), 1);
    EXPECT_TRUE(idleUntil({effect}, [&] { return showsTheEditor(again); }));
    dispatch(effect, wire::op::kEditorClose);
    dispatch(effect, wire::op::kClose);
}

TEST_F(PluginWindowTest, AHundredOpensAndClosesLeaveNothingBehind) {
    const ::Window parent = host.createParent(40, 30, kWidth, kHeight);
    EffectRecord* effect = createEffect();
    const auto cycle = [&] {
        dispatch(effect, wire::op::kEditorOpen, x11_test::TestHost::handle(parent));
        XSync(host.display(), False);
        sleepFor(2);
        // Its first paint, when the server has sent the exposure.
        dispatch(effect, wire::op::kEditorIdle);
        dispatch(effect, wire::op::kEditorClose);
    };
    for (int warmUp = 0; warmUp < 5; ++warmUp)
        cycle();
    const size_t heldBefore = mallinfo2().uordblks;
    for (int round = 0; round < 100; ++round)
        cycle();
    const size_t heldAfter = mallinfo2().uordblks;
    XSync(host.display(), False);

    EXPECT_TRUE(children(parent).empty());
    EXPECT_EQ(host.clientCount(), baselineClients) << "no X connection, so no X resource, remains";
    EXPECT_LT(heldAfter, heldBefore + 64 * 1024)
        << "heap in use grew by " << heldAfter - heldBefore << " bytes";
    dispatch(effect, wire::op::kClose);
}
