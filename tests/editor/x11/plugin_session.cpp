/*
 * Loads the built plug-in once and drives it through its record, and builds two kinds of picture
 * for comparison: a headless editor rendering from a locally constructed effect, and pixels read
 * back from an X window. Both are kWidth by kHeight values in row order with the top byte masked
 * off. differing counts mismatches between two such pictures. idleUntil repeatedly sends editor
 * idle to each given effect and polls a condition.
 */
#include "tests/editor/x11/plugin_session.h"

#include <X11/Xutil.h>
#include <dlfcn.h>

#include <chrono>
#include <thread>

#include "editor/editor.h"
#include "engine/tarvic.h"
#include "platform/headless/headless.h"

namespace plugin_session {

intptr_t answerVersion(EffectRecord*, int32_t code, int32_t, intptr_t, void*, float) {
    return code == wire::request::kVersion ? wire::kInterfaceVersion : 0;
}

EffectRecord* createEffect(HostCallback callback) {
    // The static initialiser runs dlopen once per process; a failed load is kept too, so every
    // later call returns null.
    static void* library = dlopen(TARVIC_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    using Entry = EffectRecord* (*)(HostCallback);
    auto entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
    return entry ? entry(callback) : nullptr;
}

intptr_t dispatch(EffectRecord* record, int32_t opcode, void* ptr) {
    return record->dispatcher(record, opcode, 0, 0, ptr, 0.0f);
}

Picture headlessRendering(const std::function<void(Tarvic&)>& prepare) {
    int parent = 0;
    Tarvic effect(nullptr);
    if (prepare) prepare(effect);
    // Opening the editor and then dispatching one pending paint fills the headless window's pixels
    // before they are read.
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
}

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

size_t differing(const Picture& a, const Picture& b, int columns) {
    // Pictures of different sizes count as wholly different, returning the sum of both sizes.
    if (a.size() != b.size()) return a.size() + b.size();
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        count += static_cast<int>(i % kWidth) < columns && a[i] != b[i];
    return count;
}

void sleepFor(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool idleUntil(const std::vector<EffectRecord*>& effects, const std::function<bool()>& done) {
    for (int pass = 0; pass < 300; ++pass) {
        for (EffectRecord* effect : effects)
            dispatch(effect, wire::op::kEditorIdle);
        if (done()) return true;
        sleepFor(10);
    }
    // Up to 300 passes about 10 ms apart, then one final check, so a condition met during the last
    // sleep still counts.
    return done();
}

} // namespace plugin_session
