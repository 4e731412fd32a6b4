/*
 * Times drag steps through a host callback that turns each idle request from inside the editor's
 * tracking loop into the next pointer move. timeDragSteps opens and paints the editor, points
 * current at its Drag, presses the button and calls idle. The press starts the loop, whose
 * requests reach onIdleRequest through answerDuringDrag, which records the time since the last
 * move, then moves again or releases.
 */
#include "bench/editor/drag_step.h"

#include <X11/extensions/XTest.h>
#include <time.h>

#include "tests/support/interface_numbers.h"

namespace {

// Band 2's slider spans columns 149 to 187 and rows 140 to 401 of the editor.
constexpr int kColumn = 168;
// The two rows are ten pixels apart, both inside the slider, so the pointer swings back and forth
// across it.
constexpr int kRows[] = {250, 260};

double threadSeconds() {
    timespec now{};
    // This counts only the calling thread's processor time, which is the host thread running the
    // tracking loop.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

double wallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

struct Drag {
    EditorHost* host = nullptr;
    int steps = 0;
    int moves = 0;
    bool held = false;
    double lastProcessor = -1;
    double lastWall = -1;
    DragStepTimes times;

    void move(int row) {
        XTestFakeMotionEvent(host->display(), DefaultScreen(host->display()), kColumn, row,
                             CurrentTime);
        XSync(host->display(), False);
    }
    void button(bool down) {
        XTestFakeButtonEvent(host->display(), 1, down, CurrentTime);
        XSync(host->display(), False);
        held = down;
    }
    // An idle request from inside the tracking loop: the step before it is over.
    void onIdleRequest() {
        // Requests before the press or after the release are not steps.
        if (!held) return;
        const double processor = threadSeconds(), wall = wallSeconds();
        // The first request after the press only sets the starting stamps, so `steps` intervals
        // take `steps` + 1 requests.
        if (lastProcessor >= 0) {
            times.processorSeconds.push_back(processor - lastProcessor);
            times.wallSeconds.push_back(wall - lastWall);
        }
        // Releasing ends the tracking loop, and held turning false also stops the idle calls in
        // timeDragSteps.
        if (static_cast<int>(times.processorSeconds.size()) >= steps) {
            button(false);
            return;
        }
        // moves is incremented first, so the first move goes to row 260, away from the pressed row
        // 250.
        move(kRows[++moves % 2]);
        // The stamps are taken after the move and its XSync, so sending the fake event is left out
        // of the step.
        lastProcessor = threadSeconds();
        lastWall = wallSeconds();
    }
};

// The callback gets no Drag, so the drag in progress is reached through this pointer; it is null
// outside the drag.
Drag* current = nullptr;

intptr_t answerDuringDrag(EffectRecord*, int32_t code, int32_t, intptr_t, void*, float) {
    if (code == wire::request::kVersion) return wire::kInterfaceVersion;
    if (code == wire::request::kIdle && current) current->onIdleRequest();
    return 0;
}

} // namespace

DragStepTimes timeDragSteps(EditorHost& host, int steps) {
    Drag drag;
    drag.host = &host;
    drag.steps = steps;
    EffectRecord* effect = host.createEffect(answerDuringDrag);
    if (!effect) return {};
    if (host.openEditor(effect) && host.idleUntilPainted(effect)) {
        current = &drag;
        drag.move(kRows[0]);
        drag.button(true);
        // The press reaches the slider at an idle, whose tracking loop runs until the release.
        for (int call = 0; call < 1000 && drag.held; ++call)
            EditorHost::dispatch(effect, wire::op::kEditorIdle);
        // The 1000-call cap ended the loop, so the button is released here rather than left down.
        if (drag.held) drag.button(false);
        current = nullptr;
    }
    EditorHost::dispatch(effect, wire::op::kEditorClose);
    EditorHost::dispatch(effect, wire::op::kClose);
    return drag.times;
}
