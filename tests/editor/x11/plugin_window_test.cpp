// Proves the built plug-in's editor in a real host window, driven only as a host drives it:
// the editor's open opcode with the X id of the host's window, its idle opcode as the host's
// idle, its close opcode to close. The window shows exactly the pixels of the headless
// rendering of the same editor; several editors live side by side; a parent destroyed from
// outside leaves the next idle harmless; and a hundred opens and closes leave no X client and
// no memory behind.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "editor/editor.h"
#include "engine/tarvic.h"
#include "platform/headless/headless.h"
#include "tests/platform/x11/test_host.h"
#include "tests/support/interface_numbers.h"

#include <X11/extensions/XRes.h>

namespace {

constexpr int kWidth = 673;
constexpr int kHeight = 708;

using Picture = std::vector<uint32_t>; // 0xRRGGBB, rows top-down

intptr_t answerVersion(EffectRecord*, int32_t code, int32_t, intptr_t, void*, float) {
    return code == wire::request::kVersion ? wire::kInterfaceVersion : 0;
}

// The plug-in, loaded once for the process as a host loads it.
EffectRecord* createEffect() {
    static void* library = dlopen(TARVIC_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    using Entry = EffectRecord* (*)(HostCallback);
    auto entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
    return entry ? entry(&answerVersion) : nullptr;
}

intptr_t dispatch(EffectRecord* record, int32_t opcode, void* ptr = nullptr) {
    return record->dispatcher(record, opcode, 0, 0, ptr, 0.0f);
}

// The same editor opened into a headless window and painted once, in this process.
const Picture& headlessRendering() {
    static const Picture picture = [] {
        int parent = 0;
        Tarvic effect(nullptr);
        effect.getEditor()->open(&parent);
        platform::dispatchOnePendingPaint(platform::headless::lastCreatedWindow());
        platform::Device* shown =
            platform::headless::windowPixels(platform::headless::lastCreatedWindow());
        Picture pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(platform::inspect::pixel(shown, x, y) & 0xFFFFFF);
        effect.getEditor()->close();
        return pixels;
    }();
    return picture;
}

// The host's window as the X server shows it, our child window included.
Picture windowPicture(Display* display, ::Window window) {
    XImage* image = XGetImage(display, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    Picture pixels;
    if (!image) return pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

// Pixels that differ in the columns left of `columns`.
size_t differing(const Picture& a, const Picture& b, int columns = kWidth) {
    if (a.size() != b.size()) return a.size() + b.size();
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        count += static_cast<int>(i % kWidth) < columns && a[i] != b[i];
    return count;
}

void sleepFor(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Calls the editors' idle as a host does, about every 10 ms, until `done` or about 3 seconds.
bool idleUntil(const std::vector<EffectRecord*>& effects, const std::function<bool()>& done) {
    for (int pass = 0; pass < 300; ++pass) {
        for (EffectRecord* effect : effects)
            dispatch(effect, wire::op::kEditorIdle);
        if (done()) return true;
        sleepFor(10);
    }
    return done();
}

class PluginWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(headlessRendering().empty());
        baselineClients = clientCount();
    }

    int clientCount() {
        int count = 0;
        XResClient* clients = nullptr;
        XResQueryClients(host.display(), &count, &clients);
        if (clients) XFree(clients);
        return count;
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
        return differing(windowPicture(host.display(), parent), headlessRendering(), columns) == 0;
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
    EXPECT_EQ(differing(windowPicture(host.display(), parent), headlessRendering()), 0u);

    EXPECT_EQ(dispatch(effect, wire::op::kEditorClose), 0);
    XSync(host.display(), False);
    EXPECT_TRUE(children(parent).empty());
    EXPECT_EQ(clientCount(), baselineClients) << "the plug-in's X connection is closed";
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
    EXPECT_EQ(differing(windowPicture(host.display(), first), headlessRendering(), 600), 0u);
    EXPECT_EQ(differing(windowPicture(host.display(), second), headlessRendering()), 0u);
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
    EXPECT_EQ(clientCount(), baselineClients);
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
    EXPECT_EQ(clientCount(), baselineClients);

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
    EXPECT_EQ(clientCount(), baselineClients) << "no X connection, so no X resource, remains";
    EXPECT_LT(heldAfter, heldBefore + 64 * 1024)
        << "heap in use grew by " << heldAfter - heldBefore << " bytes";
    dispatch(effect, wire::op::kClose);
}
