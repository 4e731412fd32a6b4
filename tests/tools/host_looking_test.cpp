// What the tool shows before any audio: the listing a host would show, the response plot,
// the help, and the editor as a host shows it, with its controls at the settings given.
#include <gtest/gtest.h>

#include <cairo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <set>

#include "tests/tools/scratch_folder.h"
#include "tests/tools/tool_runner.h"

namespace {
// An Xvfb server of the given colour depth for one test; its name is empty when none starts.
// The display number is chosen high and apart per process: Xlib tries the abstract socket of
// a number first, which another server on this machine may hold unseen.
class PrivateDisplay {
  public:
    // Tries up to ten consecutive display numbers from a base between 200 and 699 derived from the
    // process id, and stops at the first one where start sets displayName. For example, pid 1234
    // gives 200 + 234 = 434, then 435, and so on up to 443.
    explicit PrivateDisplay(int depth) {
        const int first = 200 + int(getpid() % 500);
        for (int number = first; number < first + 10 && displayName.empty(); ++number)
            start(number, depth);
    }
    // stop returns at once when server is not positive, so destroying a display that never started
    // sends no signal.
    ~PrivateDisplay() { stop(); }
    // Copying is deleted so that exactly one object holds the server's pid and terminates it once.
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Empty when none of the ten numbers produced a ready server; the depth test skips on that.
    const std::string& name() const { return displayName; }

  private:
    // Xvfb writes the number to the descriptor once it accepts connections.
    void start(int number, int depth) {
        // The write end is passed to Xvfb by number through -displayfd. pipe sets no close-on-exec
        // flag, so the spawned child inherits it, while the read end is closed in the child by the
        // file actions.
        int report[2];
        if (pipe(report) != 0) return;
        // display, fd and screen must outlive argv, which holds only their c_str pointers until
        // posix_spawnp returns.
        const std::string display = ":" + std::to_string(number), fd = std::to_string(report[1]);
        // Screen 0 is 800 by 800 at the requested colour depth, which is what the true-colour test
        // varies.
        const std::string screen = "800x800x" + std::to_string(depth);
        const char* argv[] = {"Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen",
                              "0",    screen.c_str(),  "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, report[0]);
        // Xvfb's own messages go to /dev/null so they do not mix into the test output.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // On a failed spawn server becomes -1, which keeps the read loop from running and makes
        // stop do nothing.
        if (posix_spawnp(&server, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv),
                         environ) != 0)
            server = -1;
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's write end closed, a server that exits without writing makes read
        // return 0, so the loop ends instead of waiting out the poll.
        close(report[1]);
        // The whole line: closing the pipe before Xvfb has written its end stops the server.
        std::string answer;
        // Each wait for data gives up after ten seconds.
        pollfd ready{report[0], POLLIN, 0};
        char part[16];
        // Reads in small pieces until a newline arrives, read reports end or error, or poll times
        // out or fails.
        while (server > 0 && answer.find('\n') == std::string::npos && poll(&ready, 1, 10000) > 0) {
            const ssize_t got = read(report[0], part, sizeof part);
            if (got <= 0) break;
            answer.append(part, size_t(got));
        }
        close(report[0]);
        // Only a complete line counts as ready. A timeout or a server that exited leaves no
        // newline, so the server is stopped and the constructor moves on to the next number.
        if (answer.find('\n') != std::string::npos)
            displayName = display;
        else
            stop();
    }
    // SIGTERM followed by waitpid reaps the child so no zombie remains. Resetting server to -1
    // makes a second call, such as the destructor's, return at once.
    void stop() {
        if (server <= 0) return;
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        server = -1;
    }

    // The pid of the spawned Xvfb, or -1 when none is owned.
    pid_t server = -1;
    std::string displayName;
};

// The pattern must fill a whole line: it starts at the text's beginning or after a newline, and
// ends at a newline or the text's end. Since it is a regex, callers escape parentheses and write "
// +" for column padding.
bool hasLine(const std::string& text, const std::string& pattern) {
    return std::regex_search(text, std::regex("(^|\n)" + pattern + "(\n|$)"));
}
} // namespace

TEST(HostListing, ShowsIdentityAsTheHostSeesIt) {
    const ToolRun run = runHost({"--list"});
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_EQ("", run.err);
    // The flags pattern accepts 0x30 or 0x31, with "editor, " either present or absent in the
    // description.
    for (const char* line :
         {"  name +Halvorn - Tarvic", "  vendor +Halvorn Audio", "  product +Halvorn - Tarvic",
          "  vendor version +1200", "  unique id +'3xn9' \\(0x33786E39\\)", "  version +1",
          "  category +1 \\(effect\\)", "  programs +16", "  parameters +30", "  inputs +2",
          "  outputs +2", "  flags +0x0000003[01] \\((editor, )?replacing, program-chunks\\)"})
        EXPECT_TRUE(hasLine(run.out, line)) << line << "\n" << run.out;
}

TEST(HostListing, ShowsSixteenProgramsAndThirtyParametersWithTextAndUnit) {
    const ToolRun run = runHost({"--list"});
    ASSERT_EQ(0, run.status) << run.err;
    // "[ *]+" lets a selected program's asterisk stand before its number; program n is named "Init
    // n+1".
    for (int program = 0; program < 16; ++program)
        EXPECT_TRUE(hasLine(run.out, "[ *]+" + std::to_string(program) + "  Init " +
                                         std::to_string(program + 1)))
            << program;
    // Default program 0 after selection: 0 dB, Q 10, centres doubling from 20 Hz.
    const char* parameters[] = {"   0  Gain 1 +0 dB +\\(normalised 0.600000\\)",
                                "   9  Gain 10 +0 dB .*",
                                "  10  Q Factor 1 +10.00 +\\(normalised 0.487179\\)",
                                "  20  Centre Frequency 1 +20 Hz +\\(normalised 0.000000\\)",
                                "  29  Centre Frequency 10 +10240 Hz .*"};
    for (const char* line : parameters)
        EXPECT_TRUE(hasLine(run.out, line)) << line;
    // Every parameter row carries "(normalised ", so counting the matches counts the rows, and
    // thirty are expected.
    const std::regex parameterRow("\\(normalised ");
    EXPECT_EQ(30, std::distance(std::sregex_iterator(run.out.begin(), run.out.end(), parameterRow),
                                std::sregex_iterator()));
}

TEST(HostListing, ReflectsProgramAndSettings) {
    const ToolRun run =
        runHost({"--list", "--program", "3", "--set", "Gain 2=-6", "--set", "Q Factor 1=2", "--set",
                 "Centre Frequency 2=1200", "--set", "25=0.5"});
    ASSERT_EQ(0, run.status) << run.err;
    // The asterisk marks program 3 as the selected one.
    EXPECT_TRUE(hasLine(run.out, "  \\*  3  Init 4"));
    EXPECT_TRUE(hasLine(run.out, "   1  Gain 2 +-6 dB .*"));
    EXPECT_TRUE(hasLine(run.out, "  10  Q Factor 1 +2.00 .*"));
    EXPECT_TRUE(hasLine(run.out, "  21  Centre Frequency 2 +1200 Hz .*"));
    EXPECT_TRUE(hasLine(run.out, "  25  Centre Frequency 6 +10010 Hz +\\(normalised 0.500000\\)"));
}

TEST(HostListing, SettingsApplyInTheOrderGiven) {
    // Index 0 and "Gain 1" are the same parameter, so whichever --set comes last wins: 12 stays 12
    // dB, and normalised 0.5 reads -6 dB.
    const ToolRun nameLast = runHost({"--list", "--set", "0=0.5", "--set", "Gain 1=12"});
    const ToolRun indexLast = runHost({"--list", "--set", "Gain 1=12", "--set", "0=0.5"});
    EXPECT_TRUE(hasLine(nameLast.out, "   0  Gain 1 +12 dB .*"));
    EXPECT_TRUE(hasLine(indexLast.out, "   0  Gain 1 +-6 dB .*"));
}

TEST(HostPlot, WritesAPictureOfTheResponse) {
    ScratchFolder folder;
    const std::string png = folder.path("curve.png");
    // -r sets the sample rate used for the plotted response.
    const ToolRun run = runHost({"--plot", png, "--set", "Gain 5=9", "-r", "96000"});
    ASSERT_EQ(0, run.status) << run.err;
    cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(picture));
    EXPECT_EQ(1000, cairo_image_surface_get_width(picture));
    EXPECT_EQ(570, cairo_image_surface_get_height(picture));
    cairo_surface_destroy(picture);
    // Only the PNG remains, so the plot run leaves no other file in the folder.
    EXPECT_EQ(std::set<std::string>{"curve.png"}, folder.entries());
}

TEST(HostHelp, DescribesEveryOptionWithExamples) {
    const ToolRun run = runTool({"--help"});
    ASSERT_EQ(0, run.status);
    for (const char* option : {"--plugin",
                               "--input",
                               "--output",
                               "--keep-format",
                               "--block-size",
                               "--sample-rate",
                               "--program",
                               "--set",
                               "--force",
                               "--load-preset",
                               "--load-chunk",
                               "--save-preset",
                               "--save-program-chunk",
                               "--save-bank-chunk",
                               "--list",
                               "--plot",
                               "--spectrum",
                               "--editor-picture",
                               "--edit",
                               "--overwrite",
                               "--quiet",
                               "Examples:",
                               "Gain 3=-4.5"})
        EXPECT_NE(std::string::npos, run.out.find(option)) << option;
}

TEST(HostEditorPicture, DrawsTheOpenedEditorOnAPrivateDisplay) {
    // Without a display of the user's the tool brings up its own X server.
    unsetenv("DISPLAY");
    ScratchFolder folder;
    const ToolRun run = runHost({"--editor-picture", folder.path("editor.png")});
    ASSERT_EQ(0, run.status) << run.err;
    cairo_surface_t* editor =
        cairo_image_surface_create_from_png(folder.path("editor.png").c_str());
    cairo_surface_t* background = cairo_image_surface_create_from_png(TARVIC_BACKGROUND_PNG);
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(editor));
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(background));
    EXPECT_EQ(673, cairo_image_surface_get_width(editor));
    EXPECT_EQ(708, cairo_image_surface_get_height(editor));
    // Above the sliders the window shows the background picture, every channel as the
    // toolkit stores it: premultiplied by its alpha of 255 as c * 255 >> 8.
    auto asStored = [](uint32_t pixel) {
        uint32_t stored = 0xFF000000u;
        for (int shift : {0, 8, 16})
            stored |= ((((pixel >> shift) & 0xFF) * 255) >> 8) << shift;
        return stored;
    };
    int differing = 0;
    // Only the first 140 rows are compared with the background.
    for (int y = 0; y < 140; ++y) {
        auto* shown = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(editor) +
                                                        y * cairo_image_surface_get_stride(editor));
        auto* drawn =
            reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(background) +
                                              y * cairo_image_surface_get_stride(background));
        for (int x = 0; x < 673; ++x)
            differing += (shown[x] | 0xFF000000u) != asStored(drawn[x]);
    }
    EXPECT_EQ(0, differing);
    cairo_surface_destroy(editor);
    cairo_surface_destroy(background);
    EXPECT_EQ(std::set<std::string>{"editor.png"}, folder.entries());
}

namespace {
// The pixels of a PNG, rows top-down; empty when it cannot be read.
std::vector<uint32_t> pngPixels(const std::string& path, int& width) {
    // width is zeroed first, so a PNG that fails to load reports zero width and an empty vector.
    // Rows are copied width pixels at a time, which drops any stride padding.
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    std::vector<uint32_t> pixels;
    width = 0;
    if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
        width = cairo_image_surface_get_width(picture);
        for (int y = 0; y < cairo_image_surface_get_height(picture); ++y) {
            auto* row =
                reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(picture) +
                                                  y * cairo_image_surface_get_stride(picture));
            pixels.insert(pixels.end(), row, row + width);
        }
    }
    // Destroyed on both paths, since cairo returns a surface in an error state rather than null
    // when loading fails.
    cairo_surface_destroy(picture);
    return pixels;
}
} // namespace

TEST(HostEditorPicture, ShowsTheControlsAtTheSettingsGiven) {
    unsetenv("DISPLAY");
    ScratchFolder folder;
    // The editor at default settings is the reference picture.
    ASSERT_EQ(0, runHost({"--editor-picture", folder.path("plain.png")}).status);
    const ToolRun run = runHost({"--set", "Gain 3=24", "--set", "Q Factor 5=20", "--editor-picture",
                                 folder.path("set.png")});
    ASSERT_EQ(0, run.status) << run.err;
    int width = 0;
    const std::vector<uint32_t> plain = pngPixels(folder.path("plain.png"), width);
    // The second call overwrites width, so the width check is on set.png. The size check ties each
    // index i to the same x and y in both pictures.
    const std::vector<uint32_t> set = pngPixels(folder.path("set.png"), width);
    ASSERT_EQ(673, width);
    ASSERT_EQ(plain.size(), set.size());
    ASSERT_FALSE(plain.empty());
    // Band 3's slider (its handle hangs 3 pixels left of the track) and gain field, and
    // band 5's Q knob with its field; nothing else changes.
    struct Area {
        // left and top are inclusive, right and bottom exclusive.
        int left, top, right, bottom;
        size_t differing = 0;
    } areas[] = {{144, 140, 192, 441}, {273, 586, 328, 681}};
    size_t elsewhere = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        if (plain[i] == set[i]) continue;
        // Each row holds 673 pixels, so for example i = 1000 gives x = 327 and y = 1.
        const int x = int(i % 673), y = int(i / 673);
        bool inside = false;
        for (Area& area : areas)
            if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) {
                ++area.differing;
                inside = true;
            }
        // A differing pixel outside both areas counts once here, and any such pixel fails the
        // test.
        elsewhere += !inside;
    }
    // The thresholds are only lower bounds on how many pixels changed in each area.
    EXPECT_GT(areas[0].differing, 500u) << "the handle moved to the top of band 3's track";
    EXPECT_GT(areas[1].differing, 50u) << "band 5's Q knob turned";
    EXPECT_EQ(0u, elsewhere);
}

// The editor needs true colour of 24 or 32 bits. A server that offers one besides a shallower
// default gets the picture drawn in it; one that offers none is refused in a sentence, where
// the tool once divided by a colour mask of 0.
TEST(HostEditorPicture, NeedsATrueColourVisualAndSaysSo) {
    for (int depth : {8, 16}) {
        // A fresh server for each depth, stopped by the destructor at the end of each pass.
        PrivateDisplay display(depth);
        // GTEST_SKIP returns from the whole test, so a server failing at depth 8 also skips the
        // 16-bit pass.
        if (display.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
        setenv("DISPLAY", display.name().c_str(), 1);
        ScratchFolder folder;
        const ToolRun run = runHost({"--editor-picture", folder.path("editor.png")});
        // Cleared right after the run so that no later run reaches a server the destructor is
        // about to stop.
        unsetenv("DISPLAY");
        if (depth == 8) {
            EXPECT_EQ(1, run.status) << run.err;
            EXPECT_NE(std::string::npos, run.err.find("no 24- or 32-bit true-colour visual"))
                << run.err;
            // The refused run leaves no file in the folder.
            EXPECT_TRUE(folder.entries().empty());
        } else {
            ASSERT_EQ(0, run.status) << run.err;
            cairo_surface_t* editor =
                cairo_image_surface_create_from_png(folder.path("editor.png").c_str());
            EXPECT_EQ(673, cairo_image_surface_get_width(editor));
            cairo_surface_destroy(editor);
        }
    }
}
