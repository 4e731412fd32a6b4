// Designing in the effect's own editor with --edit, on a real X server: the tool's window is
// found as a window manager finds it, a slider and a knob are dragged and a value typed into a
// field through XTest, and the window is closed the way a window manager asks. What the tool
// then saves and processes is byte for byte what a run gets that sets the same values with
// --set, and the title named the parameter being moved. Without a display, or interrupted
// while editing, the tool writes nothing. A scripted effect shows the host's side: the window
// takes the size the editor asks for, a change without a gesture shows for a moment, and idle
// comes about 60 times a second without keeping a processor busy.
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "tests/platform/x11/test_host.h"
#include "tests/tools/audio_fixtures.h"
#include "tests/tools/scratch_folder.h"
#include "tests/tools/tool_runner.h"

namespace {
using Clock = std::chrono::steady_clock;

void sleepFor(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool waitFor(const std::function<bool()>& done, int milliseconds = 5000) {
    const auto giveUp = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (Clock::now() > giveUp) return false;
        sleepFor(5);
    }
    return true;
}

std::string windowProperty(Display* display, ::Window window, const char* name, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
                           &actualType, &format, &count, &after, &data) == Success &&
        data && format == 8)
        value.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return value;
}

long processOf(Display* display, ::Window window) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &actualType, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
        pid = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return pid;
}

std::vector<::Window> childrenOf(Display* display, ::Window window) {
    ::Window root = 0, parent = 0, *list = nullptr;
    unsigned int count = 0;
    std::vector<::Window> children;
    if (XQueryTree(display, window, &root, &parent, &list, &count) && list)
        children.assign(list, list + count);
    if (list) XFree(list);
    return children;
}

bool isViewable(Display* display, ::Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The tool's window as a window manager meets it: a top-level window of the tool's process.
class ToolWindow {
  public:
    ToolWindow(x11_test::TestHost& host, const StartedTool& tool) : host(host) {
        Display* display = host.display();
        waitFor([&] {
            for (::Window candidate : childrenOf(display, DefaultRootWindow(display)))
                if (processOf(display, candidate) == tool.pid() && isViewable(display, candidate))
                    window = candidate;
            return window != 0;
        });
        ::Window child = 0;
        if (window)
            XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top,
                                  &child);
    }

    bool found() const { return window != 0; }
    ::Window id() const { return window; }
    std::string title() const {
        return windowProperty(host.display(), window, "_NET_WM_NAME",
                              XInternAtom(host.display(), "UTF8_STRING", False));
    }
    bool showsTitle(const std::string& wanted, int milliseconds = 3000) const {
        return waitFor([&] { return title() == wanted; }, milliseconds);
    }
    // The edit box inside the editor's window has the keyboard focus: keys typed before it
    // does go elsewhere, as they would for a user typing faster than the box appears.
    bool editBoxFocused() const {
        const std::vector<::Window> editor = childrenOf(host.display(), window);
        if (editor.size() != 1) return false;
        const std::vector<::Window> boxes = childrenOf(host.display(), editor[0]);
        return boxes.size() == 1 && host.focus() == boxes[0];
    }
    bool editorShown() const {
        const std::vector<::Window> editor = childrenOf(host.display(), window);
        return editor.size() == 1 && isViewable(host.display(), editor[0]);
    }

    // The pointer over a point of the editor, which fills the window.
    void pointAt(int h, int v) { host.movePointer(left + h, top + v); }
    // A press at the first point, moves through the others, and the button held at the last.
    void drag(const std::vector<std::pair<int, int>>& path) {
        pointAt(path.front().first, path.front().second);
        host.pressButton(1);
        for (const auto& [h, v] : path) {
            sleepFor(40);
            pointAt(h, v);
        }
    }
    void release() { host.releaseButton(1); }

    // What a window manager sends when the user closes the window.
    void askToClose() {
        Display* display = host.display();
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XSync(display, False);
    }

  private:
    x11_test::TestHost& host;
    ::Window window = 0;
    int left = 0, top = 0;
};

// The pixels as 0xRRGGBB, rows top-down; empty when they cannot be read.
using Picture = std::vector<uint32_t>;

Picture windowPicture(Display* display, ::Window window, int width, int height) {
    XImage* image =
        XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    Picture pixels;
    if (!image) return pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(uint32_t(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return pixels;
}

Picture pngPicture(const std::string& path) {
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    Picture pixels;
    if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
        for (int y = 0; y < cairo_image_surface_get_height(picture); ++y) {
            auto* row =
                reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(picture) +
                                                  y * cairo_image_surface_get_stride(picture));
            for (int x = 0; x < cairo_image_surface_get_width(picture); ++x)
                pixels.push_back(row[x] & 0xFFFFFF);
        }
    }
    cairo_surface_destroy(picture);
    return pixels;
}

// The float as text that reads back as exactly the same float.
std::string exactly(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

bool sameBytes(const std::string& a, const std::string& b) {
    return fileExists(a) && fileExists(b) && readText(a) == readText(b);
}
} // namespace

TEST(HostEdit, SavesAndProcessesWhatWasSetInTheEditor) {
    ScratchFolder folder;
    const std::string input = folder.path("in.wav");
    writeAudio(input, sineTone(1000, 44100, 2, 0.5, true));
    // A setting given beside --edit is there when the editor opens, and stays: the editor shows
    // what --editor-picture draws for it.
    ASSERT_EQ(
        0, runHost({"--set", "Q Factor 1=2", "--editor-picture", folder.path("set.png")}).status);
    const Picture settingShown = pngPicture(folder.path("set.png"));
    ASSERT_EQ(size_t(673 * 708), settingShown.size());
    auto tool =
        startHost({"--set", "Q Factor 1=2", "--edit", "--save-preset", folder.path("edited.fxp"),
                   "-i", input, "-o", folder.path("edited.wav")});
    x11_test::TestHost host;
    ToolWindow window(host, *tool);
    ASSERT_TRUE(window.found()) << "no window of the tool's process";
    EXPECT_EQ("Tarvic", window.title());
    ASSERT_TRUE(waitFor([&] { return window.editorShown(); })) << "the editor opened in it";
    EXPECT_TRUE(waitFor([&] {
        return windowPicture(host.display(), window.id(), 673, 708) == settingShown;
    })) << "the editor shows Q Factor 1 at 2";

    // Band 3's gain slider (columns 149 to 187, rows 140 to 401) dragged above its top.
    window.drag({{168, 300}, {168, 250}, {168, 200}, {168, 150}, {168, 90}});
    EXPECT_TRUE(window.showsTitle("Tarvic \u2014 Gain 3: 24 dB")) << window.title();
    window.release();
    EXPECT_TRUE(window.showsTitle("Tarvic")) << "back once the movement is over";

    // Band 6's frequency knob (340 to 395 by 466 to 521) turned from its right to its top,
    // which the knob reads as 0.49614212.
    const float knobAtTop = 0.49614212f;
    window.drag({{390, 493}, {385, 480}, {378, 470}, {367, 466}});
    EXPECT_TRUE(window.showsTitle("Tarvic \u2014 Centre Frequency 6: 9933 Hz")) << window.title();
    window.release();
    // The knob's last pass takes the pointer where it is then: it must not be on its way to
    // the next field yet.
    EXPECT_TRUE(window.showsTitle("Tarvic")) << "the knob's movement is over";

    // -12 typed into band 1's gain field (10 to 58 by 406 to 441).
    window.pointAt(34, 423);
    host.clickButton(1);
    ASSERT_TRUE(waitFor([&] { return window.editBoxFocused(); })) << "an edit box, focused";
    for (KeySym key : {XK_minus, XK_1, XK_2, XK_Return})
        host.typeKey(key);
    EXPECT_TRUE(window.showsTitle("Tarvic \u2014 Gain 1: -12 dB", 1000)) << window.title();

    window.askToClose();
    const ToolRun edited = tool->finish();
    ASSERT_EQ(0, edited.status) << edited.err;
    EXPECT_EQ("", edited.err);

    const ToolRun reference =
        runHost({"--set", "Q Factor 1=2", "--set", "2=1", "--set", "25=" + exactly(knobAtTop),
                 "--set", "0=0.4", "--save-preset", folder.path("set.fxp"), "-i", input, "-o",
                 folder.path("set.wav")});
    ASSERT_EQ(0, reference.status) << reference.err;
    EXPECT_TRUE(sameBytes(folder.path("edited.fxp"), folder.path("set.fxp")));
    EXPECT_TRUE(sameBytes(folder.path("edited.wav"), folder.path("set.wav")));

    // The same, as the effect reports it from the saved preset.
    const ToolRun listed = runHost({"--load-preset", folder.path("edited.fxp"), "--list"});
    for (const char* line :
         {"   0  Gain 1                -12 dB", "   2  Gain 3                24 dB",
          "  10  Q Factor 1            2.00", "  25  Centre Frequency 6    9933 Hz"})
        EXPECT_NE(std::string::npos, listed.out.find(line)) << line << "\n" << listed.out;
}

// A value typed into a field and not yet confirmed when the window closes is taken, as a click
// elsewhere would take it: closing the editor ends the edit like a loss of focus.
TEST(HostEdit, AValueStillBeingTypedWhenTheWindowClosesIsKept) {
    ScratchFolder folder;
    auto tool = startHost({"--edit", "--save-preset", folder.path("edited.fxp")});
    x11_test::TestHost host;
    ToolWindow window(host, *tool);
    ASSERT_TRUE(window.found()) << "no window of the tool's process";
    ASSERT_TRUE(waitFor([&] { return window.editorShown(); }));
    window.pointAt(34, 423); // band 1's gain field
    host.clickButton(1);
    ASSERT_TRUE(waitFor([&] { return window.editBoxFocused(); })) << "an edit box, focused";
    for (KeySym key : {XK_minus, XK_7})
        host.typeKey(key);
    sleepFor(500); // the tool's idle calls read the keys on the editor's own connection
    window.askToClose();
    const ToolRun edited = tool->finish();
    ASSERT_EQ(0, edited.status) << edited.err;
    const ToolRun listed = runHost({"--load-preset", folder.path("edited.fxp"), "--list"});
    EXPECT_NE(std::string::npos, listed.out.find("   0  Gain 1                -7 dB"))
        << listed.out;
}

TEST(HostEdit, WithoutADisplaySaysSoAndWritesNothing) {
    struct Case {
        const char* display; // null: not set
        const char* message;
    } cases[] = {
        {nullptr, "tarvic-host: error: --edit needs an X display, and DISPLAY is not set\n"},
        {":9876", "tarvic-host: error: --edit: cannot open the X display ':9876'\n"},
    };
    const std::string ours = getenv("DISPLAY");
    for (const Case& c : cases) {
        ScratchFolder folder;
        writeAudio(folder.path("in.wav"), sineTone(1000, 44100, 2, 0.1));
        if (c.display)
            setenv("DISPLAY", c.display, 1);
        else
            unsetenv("DISPLAY");
        const ToolRun run = runHost({"--edit", "--save-preset", folder.path("out.fxp"), "-i",
                                     folder.path("in.wav"), "-o", folder.path("out.wav")});
        setenv("DISPLAY", ours.c_str(), 1);
        EXPECT_EQ(1, run.status);
        EXPECT_EQ(c.message, run.err);
        EXPECT_EQ(std::set<std::string>{"in.wav"}, folder.entries());
    }
}

TEST(HostEdit, InterruptedWhileEditingWritesNothing) {
    for (int signal : {SIGINT, SIGTERM}) {
        ScratchFolder folder;
        writeAudio(folder.path("in.wav"), sineTone(1000, 44100, 2, 0.1));
        auto tool = startHost({"--edit", "--save-preset", folder.path("out.fxp"), "-i",
                               folder.path("in.wav"), "-o", folder.path("out.wav")});
        x11_test::TestHost host;
        ToolWindow window(host, *tool);
        ASSERT_TRUE(window.found());
        kill(tool->pid(), signal);
        const ToolRun run = tool->finish();
        EXPECT_EQ(128 + signal, run.status);
        EXPECT_NE(std::string::npos, run.err.find("no output was written")) << run.err;
        EXPECT_EQ(std::set<std::string>{"in.wav"}, folder.entries());
    }
}

namespace {
// User and system processor time of a process so far, from /proc.
double processorSeconds(pid_t pid) {
    const std::string stat = readText("/proc/" + std::to_string(pid) + "/stat");
    const size_t afterName = stat.rfind(')');
    if (afterName == std::string::npos) return -1;
    unsigned long user = 0, system = 0;
    // Fields 14 and 15; the name (field 2) ends at the last parenthesis.
    if (std::sscanf(stat.c_str() + afterName + 2,
                    "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
        return -1;
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}
} // namespace

TEST(HostEdit, AnswersTheEditorsRequestsAndCallsIdleSixtyTimesASecond) {
    auto run = std::make_unique<StartedTool>(
        std::vector<std::string>{"--plugin", TARVIC_SCRIPTED_EDITOR_PLUGIN_PATH, "--edit"});
    x11_test::TestHost host;
    ToolWindow window(host, *run);
    ASSERT_TRUE(window.found());

    // At its first idle call the editor asked for 400 x 250 pixels and reported a change
    // without a gesture.
    ASSERT_TRUE(window.showsTitle("Tarvic \u2014 Idle calls: 1")) << window.title();
    const auto firstReport = Clock::now();
    const double processorBefore = processorSeconds(run->pid());
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(host.display(), window.id(), &root, &x, &y, &width, &height, &border, &depth);
    EXPECT_EQ(400u, width);
    EXPECT_EQ(250u, height);

    // The change shows for a moment, then the title is the plain one again.
    EXPECT_TRUE(window.showsTitle("Tarvic"));
    EXPECT_GT(Clock::now() - firstReport, std::chrono::milliseconds(1000));

    // The 121st idle call reports again: 120 calls later, two seconds at 60 a second.
    ASSERT_TRUE(window.showsTitle("Tarvic \u2014 Idle calls: 121", 6000)) << window.title();
    const double seconds = std::chrono::duration<double>(Clock::now() - firstReport).count();
    const double processor = processorSeconds(run->pid()) - processorBefore;
    EXPECT_GT(120 / seconds, 45.0) << seconds << " s for 120 idle calls";
    EXPECT_LT(120 / seconds, 70.0) << seconds << " s for 120 idle calls";
    // Waiting between the calls leaves the processor alone; spinning would take it all.
    EXPECT_LT(processor, 0.2 * seconds) << processor << " s of processor time";

    window.askToClose();
    const ToolRun ended = run->finish();
    EXPECT_EQ(0, ended.status) << ended.err;
}
