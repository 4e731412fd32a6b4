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

// The host's idle is where the events of our windows are read and handled. Inside the idle
// pump only the redraw happens: a press must not reach a view while a control tracks the mouse.
void AEffGUIEditor::idle() {
    if (inPumpIdle) return;
    if (!holdingEventsBack && frame) {
        const std::shared_ptr<bool> stillAlive = alive;
        platform::dispatchPendingEvents(frame->platformWindow());
        if (!*stillAlive) return;
    }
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
    host->hostBeginEdit(index);
}

void AEffGUIEditor::endParameterEdit(int32_t index) {
    const auto open = std::find(openGestures.begin(), openGestures.end(), index);
    if (open != openGestures.end()) openGestures.erase(open);
    if (AudioEffectX* host = extended(effect)) host->hostEndEdit(index);
}

// The host may close the whole effect from inside its answer to one of these ends.
void AEffGUIEditor::close() {
    const std::vector<int32_t> unended = std::move(openGestures);
    openGestures.clear();
    const std::shared_ptr<bool> stillAlive = alive;
    for (auto index = unended.rbegin(); index != unended.rend() && *stillAlive; ++index) {
        if (AudioEffectX* host = extended(effect)) host->hostEndEdit(*index);
    }
    if (*stillAlive) AEffEditor::close();
}

bool AEffGUIEditor::requestHostSize(int32_t width, int32_t height) {
    AudioEffectX* host = extended(effect);
    return host && host->hostCanDo("sizeWindow") && host->hostSizeWindow(width, height);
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
    holdingEventsBack = true;
    idle();
    holdingEventsBack = false;
    if (frame) platform::dispatchOnePendingPaint(frame->platformWindow());
    nextIdleTime = now + kIdleInterval;
    inPumpIdle = true;
    const std::shared_ptr<bool> stillAlive = alive;
    if (effect) effect->hostIdle();
    if (!*stillAlive) return;
    inPumpIdle = false;
}
