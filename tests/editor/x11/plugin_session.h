// The built plug-in as a host drives it, for the editor's tests in real X windows: loaded once
// with dlopen, effects created through the entry point with a host callback of the test's
// choosing, and the editor's pixels compared with the headless rendering of the same editor
// made in this process.
#pragma once

#include "platform/x11/xlib.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "host/effect_record.h"
#include "tests/support/interface_numbers.h"

class Tarvic;

namespace plugin_session {

constexpr int kWidth = 673;
constexpr int kHeight = 708;

using Picture = std::vector<uint32_t>; // 0xRRGGBB, rows top-down

// Answers the version request and nothing else.
intptr_t answerVersion(EffectRecord*, int32_t code, int32_t, intptr_t, void*, float);

// A new effect of the plug-in, or null.
EffectRecord* createEffect(HostCallback callback = answerVersion);
intptr_t dispatch(EffectRecord* record, int32_t opcode, void* ptr = nullptr);

// The editor opened into a headless window and painted once, after `prepare` set the effect up.
Picture headlessRendering(const std::function<void(Tarvic&)>& prepare = nullptr);
// The host's window as the X server shows it, our child window included.
Picture windowPicture(Display* display, ::Window window);
// Pixels that differ in the columns left of `columns`.
size_t differing(const Picture& a, const Picture& b, int columns = kWidth);

void sleepFor(int milliseconds);
// Calls the editors' idle as a host does, about every 10 ms, until `done` or about 3 seconds.
bool idleUntil(const std::vector<EffectRecord*>& effects, const std::function<bool()>& done);

} // namespace plugin_session
