#include "tools/host/design/design_session.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "host/opcodes.h"
#include "tools/host/design/editing_title.h"
#include "tools/host/design/host_window.h"
#include "tools/host/run/host_error.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr const char* kOption = "--edit";
constexpr const char* kTitle = "Tarvic";
// Hosts call an editor's idle about as often as a screen refreshes.
constexpr auto kIdlePeriod = std::chrono::microseconds(1000000 / 60);
// Far beyond any screen, and within what X allows for a window's side.
constexpr int32_t kLargestSide = 16384;

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "Gain 3: -4 dB", from the effect's own texts as a host asks for them.
std::string describeParameter(EffectInstance& effect, int32_t index) {
    std::string text =
        trimmed(effect.parameterName(index)) + ": " + trimmed(effect.parameterText(index));
    const std::string unit = trimmed(effect.parameterUnit(index));
    if (!unit.empty()) text += " " + unit;
    return text;
}

// The host's answers while the editor is open: the parameter being moved shows in the window's
// title, and the window takes the size the editor asks for.
class EditingHost : public EditorRequests {
  public:
    EditingHost(EffectInstance& effect, HostWindow& window)
        : effect(effect), window(window), title(kTitle), shown(kTitle) {
        effect.answerEditorRequests(this);
    }
    ~EditingHost() { effect.answerEditorRequests(nullptr); }
    EditingHost(const EditingHost&) = delete;
    EditingHost& operator=(const EditingHost&) = delete;

    void beginEdit(int32_t index) override {
        if (!isParameter(index)) return;
        title.gestureBegins(index, describeParameter(effect, index));
        showTitle(Clock::now());
    }
    // The effect has already taken the value, so its text is the new one.
    void automate(int32_t index, float) override {
        if (!isParameter(index)) return;
        const Clock::time_point now = Clock::now();
        title.valueChanged(describeParameter(effect, index), now);
        showTitle(now);
    }
    void endEdit(int32_t index) override {
        const Clock::time_point now = Clock::now();
        title.gestureEnds(index, now);
        showTitle(now);
    }
    bool sizeWindow(int32_t width, int32_t height) override {
        if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide)
            return false;
        window.resize({width, height});
        return true;
    }

    void showTitle(Clock::time_point now) {
        std::string text = title.text(now);
        if (text == shown) return;
        window.setTitle(text);
        shown = std::move(text);
    }

  private:
    bool isParameter(int32_t index) const { return index >= 0 && index < effect.parameterCount(); }

    EffectInstance& effect;
    HostWindow& window;
    EditingTitle title;
    std::string shown;
};

// The editor is open in the window from construction to destruction, however the session ends.
class OpenEditor {
  public:
    OpenEditor(EffectInstance& effect, Window window) : effect(effect) {
        if (!effect.dispatch(opcode::kEditorOpen, 0, 0, reinterpret_cast<void*>(window)))
            throw HostError(std::string(kOption) + ": the effect did not open its editor");
    }
    ~OpenEditor() { effect.dispatch(opcode::kEditorClose); }
    OpenEditor(const OpenEditor&) = delete;
    OpenEditor& operator=(const OpenEditor&) = delete;

  private:
    EffectInstance& effect;
};

// A display that goes away ends the run with one line. Nothing has been written yet: every
// output is made after the window closes.
int lostDisplay(Display*) {
    const std::string line = std::string(program_invocation_short_name) + ": error: " + kOption +
                             ": the connection to the X display was lost; no output was written\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    _exit(1);
}

class LostDisplayHandler {
  public:
    LostDisplayHandler() : previous(XSetIOErrorHandler(lostDisplay)) {}
    ~LostDisplayHandler() { XSetIOErrorHandler(previous); }
    LostDisplayHandler(const LostDisplayHandler&) = delete;
    LostDisplayHandler& operator=(const LostDisplayHandler&) = delete;

  private:
    XIOErrorHandler previous;
};

// Takes in what the window's connection has brought; false once the user has closed the window
// or someone else destroyed it.
bool windowStaysOpen(Display* display, HostWindow& window) {
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (window.isCloseRequest(event) || window.wasDestroyed(event)) return false;
    }
    return true;
}

// Sleeps until the window's connection has something or the time is up; a signal ends the
// wait early, which costs one pass of the loop.
void waitForEvents(Display* display, Clock::duration timeout) {
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(timeout).count();
    if (milliseconds <= 0) return;
    pollfd ready{ConnectionNumber(display), POLLIN, 0};
    poll(&ready, 1, int(milliseconds));
}
} // namespace

void designInEditor(EffectInstance& effect, XSession& session) {
    Display* display = session.display();
    HostWindow window(display, editorSize(effect, kOption), kOption);
    EditingHost host(effect, window);
    const LostDisplayHandler lost;
    const OpenEditor editor(effect, window.id());
    Clock::time_point due = Clock::now();
    while (windowStaysOpen(display, window)) {
        Clock::time_point now = Clock::now();
        if (now >= due) {
            // A control's tracking loop runs inside this call until the button goes up.
            effect.dispatch(opcode::kEditorIdle);
            now = Clock::now();
            due += kIdlePeriod;
            if (due <= now) due = now + kIdlePeriod; // no burst of idle calls to catch up
        }
        host.showTitle(now);
        if (!XPending(display)) waitForEvents(display, due - now);
    }
}
