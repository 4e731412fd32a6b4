// The built plug-in's editor driven as a host drives it, on the x11 back end under an Xvfb of
// the benchmark's own: open until the window shows the complete first picture (cold, the first
// open in the process, and warm), close, idle with nothing changed, idle after the host set one
// parameter, idle after a program change, and a full repaint. Every case times each operation
// on its own and reports the median and the worst as counters, in seconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/editor/differing_programs.h"
#include "bench/editor/drag_step.h"
#include "bench/editor/editor_host.h"
#include "bench/editor/own_xvfb.h"
#include "bench/editor/samples.h"
#include "tests/support/interface_numbers.h"

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<EditorHost> host;
double coldOpenSeconds = -1;

// An effect whose editor is open and painted for the length of one case.
class OpenEditor {
  public:
    explicit OpenEditor(benchmark::State& state) : effect_(host->createEffect()) {
        if (!effect_ || !host->openEditor(effect_) || !host->idleUntilPainted(effect_))
            state.SkipWithError("the editor did not open and paint");
    }
    ~OpenEditor() {
        if (!effect_) return;
        EditorHost::dispatch(effect_, wire::op::kEditorClose);
        EditorHost::dispatch(effect_, wire::op::kClose);
    }
    EffectRecord* effect() const { return effect_; }

  private:
    EffectRecord* effect_;
};

void openAndPaint(EffectRecord* effect) {
    host->openEditor(effect);
    host->idleUntilPainted(effect);
}

void closeEditor(EffectRecord* effect) {
    EditorHost::dispatch(effect, wire::op::kEditorClose);
    XSync(host->display(), False);
}

void EditorOpenCold(benchmark::State& state) {
    if (coldOpenSeconds < 0) state.SkipWithError("the cold open failed");
    for (auto _ : state)
        state.SetIterationTime(coldOpenSeconds);
    state.counters["median"] = coldOpenSeconds;
    state.counters["worst"] = coldOpenSeconds;
}

void EditorOpenWarm(benchmark::State& state) {
    EffectRecord* effect = host->createEffect();
    if (!effect) {
        state.SkipWithError("no effect");
        return;
    }
    Samples samples(state);
    for (auto _ : state) {
        samples.time([&] { openAndPaint(effect); });
        closeEditor(effect);
    }
    EditorHost::dispatch(effect, wire::op::kClose);
}

void EditorClose(benchmark::State& state) {
    EffectRecord* effect = host->createEffect();
    if (!effect) {
        state.SkipWithError("no effect");
        return;
    }
    Samples samples(state);
    for (auto _ : state) {
        state.PauseTiming();
        openAndPaint(effect);
        state.ResumeTiming();
        samples.time([&] { EditorHost::dispatch(effect, wire::op::kEditorClose); });
    }
    EditorHost::dispatch(effect, wire::op::kClose);
}

void IdleNothingChanged(benchmark::State& state) {
    OpenEditor editor(state);
    Samples samples(state);
    for (auto _ : state)
        samples.time([&] { EditorHost::dispatch(editor.effect(), wire::op::kEditorIdle); });
}

// The first band's gain slider and its value field, moved between two values.
void IdleAfterOneParameter(benchmark::State& state) {
    OpenEditor editor(state);
    Samples samples(state);
    bool high = false;
    for (auto _ : state) {
        high = !high;
        editor.effect()->setParameter(editor.effect(), 0, high ? 0.6f : 0.4f);
        samples.time([&] { EditorHost::dispatch(editor.effect(), wire::op::kEditorIdle); });
    }
}

void IdleAfterProgramChange(benchmark::State& state) {
    OpenEditor editor(state);
    makeProgramsDiffer(editor.effect());
    EditorHost::dispatch(editor.effect(), wire::op::kEditorIdle);
    Samples samples(state);
    int32_t program = 0;
    for (auto _ : state) {
        program = 1 - program;
        EditorHost::dispatch(editor.effect(), wire::op::kSetProgram, program);
        samples.time([&] { EditorHost::dispatch(editor.effect(), wire::op::kEditorIdle); });
    }
    if (EditorHost::dispatch(editor.effect(), wire::op::kGetProgram) != program)
        state.SkipWithError("the program did not change");
}

// The whole window spoilt and exposed by the host, then idle until it shows the picture again.
void FullRepaint(benchmark::State& state) {
    OpenEditor editor(state);
    Samples samples(state);
    for (auto _ : state) {
        host->spoilAndExpose();
        samples.time([&] { host->idleUntilPainted(editor.effect()); });
    }
}

// Medians and worsts of drag steps timed inside the tracking loop; the loop runs once, and the
// iterations only hand its figures out.
void SliderDragStep(benchmark::State& state) {
    const DragStepTimes times = timeDragSteps(*host, 100);
    if (times.processorSeconds.empty()) state.SkipWithError("the drag did not begin");
    std::vector<double> processor = times.processorSeconds, wall = times.wallSeconds;
    std::sort(processor.begin(), processor.end());
    std::sort(wall.begin(), wall.end());
    for (auto _ : state)
        state.SetIterationTime(processor.empty() ? 0 : processor[processor.size() / 2]);
    if (processor.empty()) return;
    state.counters["steps"] = static_cast<double>(processor.size());
    state.counters["cpu_median"] = processor[processor.size() / 2];
    state.counters["cpu_worst"] = processor.back();
    state.counters["wall_median"] = wall[wall.size() / 2];
    state.counters["wall_worst"] = wall.back();
}

void measureColdOpen() {
    EffectRecord* effect = host->createEffect();
    if (!effect) return;
    const Clock::time_point start = Clock::now();
    if (host->openEditor(effect) && host->idleUntilPainted(effect))
        coldOpenSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    closeEditor(effect);
    EditorHost::dispatch(effect, wire::op::kClose);
}

void registerCases() {
    const auto add = registerTimedCase;
    add("EditorOpenCold", EditorOpenCold, 1);
    add("EditorOpenWarm", EditorOpenWarm, 200);
    add("EditorClose", EditorClose, 200);
    add("IdleNothingChanged", IdleNothingChanged, 20000);
    add("IdleAfterOneParameter", IdleAfterOneParameter, 2000);
    add("IdleAfterProgramChange", IdleAfterProgramChange, 500);
    add("FullRepaint", FullRepaint, 500);
    add("SliderDragStep", SliderDragStep, 1);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    OwnXvfb server;
    if (!server.running()) return 1;
    host = std::make_unique<EditorHost>();
    if (!host->ready()) {
        std::fprintf(stderr, "no X connection or no plug-in at %s\n", TARVIC_PLUGIN_PATH);
        return 1;
    }
    measureColdOpen();
    registerCases();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    host.reset();
    return 0;
}
