// The toolkit's own share of the editor's costs: the same cases as the X11 benchmark, on the
// headless back end, where windows are surfaces in memory and nothing goes to a server. Set
// side by side with the X11 figures, the difference is what the server and the transport cost.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/editor/differing_programs.h"
#include "bench/editor/samples.h"
#include "engine/tarvic.h"
#include "platform/cairo/inspect.h"
#include "platform/headless/headless.h"
#include "tests/support/interface_numbers.h"

namespace {

constexpr platform::Rect kWholeWindow{0, 0, 10000, 10000};

intptr_t answerNothing(EffectRecord*, int32_t, int32_t, intptr_t, void*, float) {
    return 0;
}

// An effect made as the plug-in's entry point makes it, driven through its record.
class HeadlessEffect {
  public:
    HeadlessEffect() : effect_(new Tarvic(&answerNothing)) {
        platform::headless::placeParent(&parent_, platform::Point{100, 100});
    }
    ~HeadlessEffect() {
        dispatch(wire::op::kEditorClose);
        delete effect_;
    }
    EffectRecord* record() { return effect_->getEffectRecord(); }
    intptr_t dispatch(int32_t opcode, intptr_t value = 0, void* pointer = nullptr) {
        return record()->dispatcher(record(), opcode, 0, value, pointer, 0.0f);
    }
    void setParameter(int32_t index, float value) {
        record()->setParameter(record(), index, value);
    }

    // Open, then paint as a window system asks on showing the window, and idle once. The
    // headless window gets no exposure of its own: the paint stands for it.
    bool openAndPaint() {
        if (dispatch(wire::op::kEditorOpen, 0, &parent_) != 1) return false;
        platform::Window* window = platform::headless::lastCreatedWindow();
        platform::headless::invalidate(window, kWholeWindow);
        platform::dispatchOnePendingPaint(window);
        dispatch(wire::op::kEditorIdle);
        return painted(window);
    }
    void close() { dispatch(wire::op::kEditorClose); }

  private:
    static bool painted(platform::Window* window) {
        platform::Device* pixels = platform::headless::windowPixels(window);
        const int32_t right = platform::inspect::width(pixels) - 1;
        const int32_t bottom = platform::inspect::height(pixels) - 1;
        return (platform::inspect::pixel(pixels, 0, 0) & 0xFFFFFF) != 0 &&
               (platform::inspect::pixel(pixels, right, bottom) & 0xFFFFFF) != 0;
    }

    Tarvic* effect_;
    int parent_ = 0;
};

void EditorOpen(benchmark::State& state) {
    HeadlessEffect effect;
    Samples samples(state);
    for (auto _ : state) {
        bool opened = false;
        samples.time([&] { opened = effect.openAndPaint(); });
        effect.close();
        if (!opened) state.SkipWithError("the editor did not open and paint");
    }
}

void EditorClose(benchmark::State& state) {
    HeadlessEffect effect;
    Samples samples(state);
    for (auto _ : state) {
        state.PauseTiming();
        effect.openAndPaint();
        state.ResumeTiming();
        samples.time([&] { effect.close(); });
    }
}

// An effect whose editor is open and painted for the length of one case.
class OpenEditor : public HeadlessEffect {
  public:
    explicit OpenEditor(benchmark::State& state) {
        if (!openAndPaint()) state.SkipWithError("the editor did not open and paint");
    }
};

void IdleNothingChanged(benchmark::State& state) {
    OpenEditor editor(state);
    Samples samples(state);
    for (auto _ : state)
        samples.time([&] { editor.dispatch(wire::op::kEditorIdle); });
}

void IdleAfterOneParameter(benchmark::State& state) {
    OpenEditor editor(state);
    Samples samples(state);
    bool high = false;
    for (auto _ : state) {
        high = !high;
        editor.setParameter(0, high ? 0.6f : 0.4f);
        samples.time([&] { editor.dispatch(wire::op::kEditorIdle); });
    }
}

void IdleAfterProgramChange(benchmark::State& state) {
    OpenEditor editor(state);
    makeProgramsDiffer(editor.record());
    editor.dispatch(wire::op::kEditorIdle);
    Samples samples(state);
    int32_t program = 0;
    for (auto _ : state) {
        program = 1 - program;
        editor.dispatch(wire::op::kSetProgram, program);
        samples.time([&] { editor.dispatch(wire::op::kEditorIdle); });
    }
}

// The whole window exposed and painted again from the back buffer.
void FullRepaint(benchmark::State& state) {
    OpenEditor editor(state);
    platform::Window* window = platform::headless::lastCreatedWindow();
    Samples samples(state);
    for (auto _ : state) {
        platform::headless::invalidate(window, kWholeWindow);
        samples.time([&] { platform::dispatchOnePendingPaint(window); });
    }
}

void registerCases() {
    const auto add = registerTimedCase;
    add("Headless/EditorOpen", EditorOpen, 200);
    add("Headless/EditorClose", EditorClose, 200);
    add("Headless/IdleNothingChanged", IdleNothingChanged, 20000);
    add("Headless/IdleAfterOneParameter", IdleAfterOneParameter, 2000);
    add("Headless/IdleAfterProgramChange", IdleAfterProgramChange, 500);
    add("Headless/FullRepaint", FullRepaint, 500);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerCases();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
