#include "editor/aeff_gui_editor.h"

#include <algorithm>

#include "host/audio_effect_x.h"
#include "platform/platform.h"
#include "toolkit/process_state.h"
#include "toolkit/views/frame.h"

namespace {

// The effect's requests of the extended interface; none for a plain effect.
AudioEffectX* extended(AudioEffect* effect) {
    return dynamic_cast<AudioEffectX*>(effect);
}

constexpr uint32_t kIdleInterval = 100;

// Milliseconds from `now` until `due`, 0 once it is due. The tick count wraps after about 49
// days; a due time is never set more than one interval ahead, so one that seems further ahead
// has passed on the other side of the wrap.
uint32_t untilDue(uint32_t due, uint32_t now) {
    const uint32_t wait = due - now;
    return wait <= kIdleInterval ? wait : 0;
}

} // namespace

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect)
    : AEffEditor(effect), nextIdleTime(platform::tickCount()) {
    if (effect) effect->registerEditor(this);
    platform::beginThreadServices();
}

AEffGUIEditor::~AEffGUIEditor() {
    *alive = false;
    platform::endThreadServices();
}

bool AEffGUIEditor::getRect(EditorRect** out) {
    if (out) *out = &rect;
    return true;
}

bool AEffGUIEditor::survives(const std::function<void()>& work) {
    const std::shared_ptr<bool> stillAlive = alive;
    work();
    return *stillAlive;
}

bool AEffGUIEditor::callHost(const std::function<void(AudioEffect&)>& request) {
    if (!effect) return true;
    ++requestsOut;
    if (!survives([&] { request(*effect); })) return false;
    --requestsOut;
    return true;
}

// The host's idle is where the events of our windows are read and handled. An idle the host
// asks for while it answers a request of ours does nothing: a press must not reach a view while
// a control tracks the mouse, nor a gesture begin inside another's bracket.
void AEffGUIEditor::idle() {
    if (requestsOut > 0 || !takeUpdates()) return;
    if (frame && !survives([&] { platform::dispatchPendingEvents(frame->platformWindow()); }))
        return;
    if (frame) frame->idle();
}
bool AEffGUIEditor::onKeyDown(KeyRecord& key) {
    return frame && frame->onKeyDown(key) == 1;
}

bool AEffGUIEditor::onKeyUp(KeyRecord& key) {
    return frame && frame->onKeyUp(key) == 1;
}

// The frame's window lies at the parent's origin, so the pointer relative to it is the pointer
// relative to the parent window.
bool AEffGUIEditor::onWheel(float distance) {
    if (!frame) return false;
    toolkit::CPoint where;
    frame->getCursorPosition(where);
    return frame->onWheel(nullptr, where, distance);
}

bool AEffGUIEditor::setKnobMouseMode(int32_t mode) {
    toolkit::knobMouseMode = mode;
    return true;
}

void AEffGUIEditor::setParameter(int32_t, float) {}

void AEffGUIEditor::beginParameterEdit(int32_t index) {
    AudioEffectX* host = extended(effect);
    if (!host) return;
    openGestures.push_back(index);
    callHost([index](AudioEffect& effect) { extended(&effect)->hostBeginEdit(index); });
}

void AEffGUIEditor::endParameterEdit(int32_t index) {
    endGesture(index);
}

bool AEffGUIEditor::endGesture(int32_t index) {
    const auto open = std::find(openGestures.begin(), openGestures.end(), index);
    if (open != openGestures.end()) openGestures.erase(open);
    if (!extended(effect)) return true;
    return callHost([index](AudioEffect& effect) { extended(&effect)->hostEndEdit(index); });
}

void AEffGUIEditor::close() {
    const std::vector<int32_t> unended = std::move(openGestures);
    openGestures.clear();
    if (extended(effect)) {
        for (auto index = unended.rbegin(); index != unended.rend(); ++index) {
            const int32_t ended = *index;
            if (!callHost([ended](AudioEffect& e) { extended(&e)->hostEndEdit(ended); })) return;
        }
    }
    AEffEditor::close();
}

bool AEffGUIEditor::requestHostSize(int32_t width, int32_t height) {
    if (!extended(effect)) return false;
    bool resized = false;
    const bool goOn = callHost([&](AudioEffect& e) {
        AudioEffectX* host = extended(&e);
        resized = host->hostCanDo("sizeWindow") && host->hostSizeWindow(width, height);
    });
    return goOn && resized;
}

// Runs at most about every 100 ms however often a tracking loop calls it: an early call sleeps
// 4 ms and runs only when it is then less than 50 ms before the due time.
void AEffGUIEditor::pumpIdle() {
    // The host's window may go away in the middle of a drag: the frame learns it at every
    // pass, so the tracking loop ends even while the button is still held.
    if (frame) platform::dispatchPendingDestruction(frame->platformWindow());
    uint32_t now = platform::tickCount();
    if (untilDue(nextIdleTime, now) > 0) {
        platform::sleepMilliseconds(4);
        now += 4;
        if (untilDue(nextIdleTime, now) > 50) return;
    }
    // The redraw of a tracking loop: updates, but none of the frame's events.
    if (!takeUpdates()) return;
    if (frame) frame->idle();
    if (frame) platform::dispatchOnePendingPaint(frame->platformWindow());
    nextIdleTime = now + kIdleInterval;
    callHost([](AudioEffect& e) { e.hostIdle(); });
}
