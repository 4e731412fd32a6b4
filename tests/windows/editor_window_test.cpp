// tarvic.dll's editor in a real window, driven as a host drives it: the host makes a top-level
// window, hands its HWND to the editor-open request, calls the idle request and reads the window
// back. The picture is compared with the headless rendering of the same editor; a hundred opens
// and closes leave no window, window class, handle or memory behind; and a host that destroys
// its window before closing the editor does no harm.
#include <gtest/gtest.h>
#include <png.h>
#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/record_access.h"
#include "tests/windows/test_host.h"

using namespace wire;

namespace {

constexpr int kWidth = 673, kHeight = 708;
constexpr int kHostX = 60, kHostY = 40;

struct Request {
    int32_t code, index;
    float option;
};
std::vector<Request> requests;
// What the host does when the editor asks for idle time from inside a control's tracking loop:
// the next step of the user's gesture.
std::function<void()> onHostIdle;

intptr_t host(void*, int32_t code, int32_t index, intptr_t, void*, float option) {
    requests.push_back({code, index, option});
    if (code == request::kIdle && onHostIdle) onHostIdle();
    return code == request::kVersion ? kInterfaceVersion : 0;
}

std::vector<Request> editRequests() {
    std::vector<Request> edits;
    for (const Request& r : requests)
        if (r.code == request::kAutomate || r.code == request::kBeginEdit ||
            r.code == request::kEndEdit)
            edits.push_back(r);
    return edits;
}

Dispatch dispatcher(void* record) {
    return field<Dispatch>(record, layout::kDispatchAt);
}

// A PNG file as 0xAARRGGBB pixels, rows top-down, each colour premultiplied by its alpha as the
// library stores pictures (c * a >> 8) and laid over black, as the window shows it.
windows_test::Pixels readPicture(const std::string& path, bool premultiply) {
    windows_test::Pixels pixels;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return pixels;
    pixels.width = static_cast<int>(image.width);
    pixels.height = static_cast<int>(image.height);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t b = bytes[i], g = bytes[i + 1], r = bytes[i + 2];
        const uint32_t a = bytes[i + 3];
        if (premultiply) {
            b = b * a >> 8;
            g = g * a >> 8;
            r = r * a >> 8;
        }
        pixels.argb.push_back(0xFF000000u | r << 16 | g << 8 | b);
    }
    return pixels;
}

// Writes 0xAARRGGBB pixels as a PNG file.
void writePicture(const std::string& path, const windows_test::Pixels& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = PNG_FORMAT_BGRA;
    png_image_write_to_file(&image, path.c_str(), 0, pixels.argb.data(), 0, nullptr);
}

int channelDifference(uint32_t a, uint32_t b) {
    int largest = 0;
    for (int shift : {0, 8, 16}) {
        const int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        if (d > largest) largest = d;
    }
    return largest;
}

HWND editorWindowOf(HWND host) {
    return FindWindowExA(host, nullptr, nullptr, nullptr);
}

class EditorWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        requests.clear();
        library = LoadLibraryA(TARVIC_PLUGIN_PATH);
        ASSERT_NE(nullptr, library);
        auto entry = reinterpret_cast<Entry>(
            reinterpret_cast<void*>(GetProcAddress(library, "VSTPluginMain")));
        record = entry(&host);
        ASSERT_NE(nullptr, record);
        hostWindow = windows_test::createHostWindow(kHostX, kHostY, kWidth, kHeight);
        ASSERT_NE(nullptr, hostWindow);
    }
    // A press at (x, y) of the editor, then one step of `moves` at each idle request the
    // control's tracking loop makes, then the release; pumps until the host hears the end.
    void gesture(int x, int y, std::vector<POINT> moves) {
        size_t next = 0;
        onHostIdle = [&] {
            if (next < moves.size()) {
                windows_test::movePointer(kHostX + moves[next].x, kHostY + moves[next].y);
                ++next;
            } else {
                windows_test::pressButton(false);
            }
        };
        windows_test::movePointer(kHostX + x, kHostY + y);
        windows_test::pumpFor(30);
        requests.clear();
        windows_test::pressButton(true);
        windows_test::pumpUntil([] {
            for (const Request& r : requests)
                if (r.code == request::kEndEdit) return true;
            return false;
        });
        onHostIdle = nullptr;
        windows_test::pressButton(false);
        windows_test::pumpFor(30);
    }
    float parameter(int32_t index) {
        return field<GetParameter>(record, layout::kGetParameterAt)(record, index);
    }
    void TearDown() override {
        onHostIdle = nullptr;
        windows_test::pressButton(false);
        if (record) dispatch(op::kClose);
        if (hostWindow) DestroyWindow(hostWindow);
        windows_test::pumpFor(20);
        FreeLibrary(library);
    }
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr) {
        return dispatcher(record)(record, opcode, index, value, ptr, 0.0f);
    }
    // Opens the editor into the host's window and lets it paint, calling idle as a host does.
    void openEditor() {
        ASSERT_EQ(1, dispatch(op::kEditorOpen, 0, 0, hostWindow));
        for (int i = 0; i < 5; ++i) {
            windows_test::pumpFor(20);
            dispatch(op::kEditorIdle);
        }
    }
    std::string className() const {
        char name[64];
        std::snprintf(name, sizeof name, "Plugin%p", static_cast<void*>(library));
        return name;
    }
    bool classRegistered() const {
        WNDCLASSA description;
        return GetClassInfoA(library, className().c_str(), &description) != 0;
    }

    HMODULE library = nullptr;
    void* record = nullptr;
    HWND hostWindow = nullptr;
};

// What wine reports of a process: its windows, the bytes in use in its heaps (where the
// library's objects and the C runtime's allocations live), and its virtual memory (where DIB
// sections and other system objects live). Wine answers 0 to the handle count and to the GDI and
// USER object counts; they are compared too, for a run on Windows.
struct Usage {
    int windows;
    size_t heapBytes;
    size_t virtualBytes;
    DWORD handles;
    DWORD gdiObjects, userObjects;
};

size_t heapBytesInUse() {
    HANDLE heaps[64];
    const DWORD count = GetProcessHeaps(64, heaps);
    size_t total = 0;
    for (DWORD i = 0; i < count && i < 64; ++i) {
        if (!HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
        HeapUnlock(heaps[i]);
    }
    return total;
}

Usage usage() {
    Usage now{windows_test::threadWindowCount(), heapBytesInUse(), 0, 0, 0, 0};
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory))
        now.virtualBytes = memory.PagefileUsage;
    GetProcessHandleCount(GetCurrentProcess(), &now.handles);
    now.gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    now.userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    return now;
}

} // namespace

TEST_F(EditorWindowTest, TheEditorWindowIsAChildOfTheHostsWindowInTheLibrarysClass) {
    openEditor();
    HWND editor = editorWindowOf(hostWindow);
    ASSERT_NE(nullptr, editor);
    char name[64] = "";
    GetClassNameA(editor, name, sizeof name);
    EXPECT_EQ(className(), name);
    EXPECT_EQ(hostWindow, GetParent(editor));
    RECT area;
    GetClientRect(editor, &area);
    EXPECT_EQ(kWidth, area.right);
    EXPECT_EQ(kHeight, area.bottom);
    const LONG style = GetWindowLongA(editor, GWL_STYLE);
    EXPECT_EQ(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
              style & (WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    dispatch(op::kEditorClose);
    EXPECT_EQ(nullptr, editorWindowOf(hostWindow));
    EXPECT_FALSE(classRegistered());
}

// Only glyphs may differ: the headless rendering draws its text with cairo and FreeType, the
// window with GDI (wine's, here), from the same Liberation Sans outlines. Everything else (the
// pictures blended by AlphaBlend, the rules, fills and copies) must match within 2 levels per
// channel; pixels beyond that may make up at most 1.5% of the editor's area.
TEST_F(EditorWindowTest, TheWindowShowsWhatTheHeadlessRenderingShows) {
    const windows_test::Pixels expected =
        readPicture(TARVIC_EDITOR_REFERENCE, TARVIC_EDITOR_REFERENCE_IS_PICTURE);
    ASSERT_EQ(kWidth, expected.width) << TARVIC_EDITOR_REFERENCE;
    ASSERT_EQ(kHeight, expected.height);
    openEditor();
    const windows_test::Pixels shown = windows_test::capture(editorWindowOf(hostWindow));
    ASSERT_EQ(kWidth, shown.width);
    ASSERT_EQ(kHeight, shown.height);
    int differing = 0, largest = 0;
    windows_test::Pixels differences = expected;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int d = channelDifference(shown.at(x, y), expected.at(x, y));
            if (d > 2) ++differing;
            if (d > largest) largest = d;
            const size_t i = static_cast<size_t>(y) * kWidth + x;
            differences.argb[i] =
                d > 2 ? 0xFFFF0000u : (0xFF000000u | (expected.argb[i] >> 2 & 0x3F3F3F));
        }
    }
    // For a look: the window as shown, and the reference dimmed with the differences in red.
    writePicture("editor_window.png", shown);
    writePicture("editor_window_diff.png", differences);
    std::printf("editor picture: %d of %d pixels differ by more than 2 (largest %d) from %s\n",
                differing, kWidth * kHeight, largest, TARVIC_EDITOR_REFERENCE);
    EXPECT_LE(differing, kWidth * kHeight * 15 / 1000);
}

TEST_F(EditorWindowTest, AHundredOpensAndClosesLeaveNothingBehind) {
    for (int i = 0; i < 5; ++i) { // warm-up: first-use allocations of the system and runtime
        openEditor();
        dispatch(op::kEditorClose);
    }
    windows_test::pumpFor(50);
    const Usage before = usage();
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(1, dispatch(op::kEditorOpen, 0, 0, hostWindow));
        windows_test::pumpFor(2);
        dispatch(op::kEditorIdle);
        dispatch(op::kEditorClose);
    }
    windows_test::pumpFor(50);
    const Usage after = usage();
    std::printf("100 cycles: windows %d -> %d, heap bytes %zu -> %zu, virtual bytes %zu -> %zu, "
                "handles %lu -> %lu, GDI objects %lu -> %lu, USER objects %lu -> %lu\n",
                before.windows, after.windows, before.heapBytes, after.heapBytes,
                before.virtualBytes, after.virtualBytes, before.handles, after.handles,
                before.gdiObjects, after.gdiObjects, before.userObjects, after.userObjects);
    EXPECT_EQ(before.windows, after.windows);
    EXPECT_FALSE(classRegistered());
    ASSERT_GT(before.heapBytes, 0u);
    ASSERT_GT(before.virtualBytes, 0u);
    // A view, a context or a drop target lost in every cycle would be some 10 KB in the heaps;
    // one lost back buffer alone is 1.9 MB of virtual memory.
    EXPECT_LT(after.heapBytes, before.heapBytes + 8 * 1024);
    EXPECT_LT(after.virtualBytes, before.virtualBytes + 1024 * 1024);
    EXPECT_LE(after.handles, before.handles);
    EXPECT_LE(after.gdiObjects, before.gdiObjects);
    EXPECT_LE(after.userObjects, before.userObjects);
}

TEST_F(EditorWindowTest, AHostThatDestroysItsWindowFirstCanStillIdleAndClose) {
    openEditor();
    DestroyWindow(hostWindow);
    hostWindow = nullptr;
    windows_test::pumpFor(20);
    dispatch(op::kEditorIdle);
    dispatch(op::kEditorClose);
    EXPECT_FALSE(classRegistered());
    // A new window and a new open work as the first did.
    hostWindow = windows_test::createHostWindow(kHostX, kHostY, kWidth, kHeight);
    openEditor();
    EXPECT_NE(nullptr, editorWindowOf(hostWindow));
    dispatch(op::kEditorClose);
}

// The first gain slider's handle (0 dB, at about (32, 250)) dragged to the top of its track: the
// host hears begin-edit, automation of parameter 0 and end-edit, and the parameter is at its top.
TEST_F(EditorWindowTest, DraggingAGainSliderAutomatesItsParameter) {
    openEditor();
    gesture(32, 250, {{32, 250}, {32, 200}, {32, 150}, {32, 120}});
    const std::vector<Request> edits = editRequests();
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(request::kBeginEdit, edits.front().code);
    EXPECT_EQ(0, edits.front().index);
    EXPECT_EQ(request::kEndEdit, edits.back().code);
    EXPECT_EQ(0, edits.back().index);
    const Request& last = edits[edits.size() - 2];
    EXPECT_EQ(request::kAutomate, last.code);
    EXPECT_EQ(0, last.index);
    EXPECT_EQ(1.0f, parameter(0));
    EXPECT_EQ(parameter(0), last.option);
}

// A press on the top of the first centre-frequency knob (centre about (32, 493)) turns it, in the
// default circular mode, to the middle of its range.
TEST_F(EditorWindowTest, PressingAKnobTurnsItToThePointer) {
    openEditor();
    gesture(32, 473, {{32, 473}});
    const std::vector<Request> edits = editRequests();
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(request::kBeginEdit, edits.front().code);
    EXPECT_EQ(20, edits.front().index);
    EXPECT_EQ(request::kEndEdit, edits.back().code);
    EXPECT_NEAR(0.5f, parameter(20), 0.02f);
    EXPECT_EQ(parameter(20), edits[edits.size() - 2].option);
}

// A click on the first gain field opens the EDIT control over it; "6" and Enter set the gain to
// +6 dB: the normalised (6 + 36) / 60.
TEST_F(EditorWindowTest, TypingIntoAValueFieldSetsItsParameter) {
    openEditor();
    HWND editor = editorWindowOf(hostWindow);
    windows_test::movePointer(kHostX + 33, kHostY + 423);
    windows_test::pumpFor(30);
    requests.clear();
    windows_test::pressButton(true); // held while the press is handled: the field reads it
    windows_test::pumpFor(50);
    windows_test::pressButton(false);
    HWND field = nullptr;
    ASSERT_TRUE(windows_test::pumpUntil([&] {
        field = FindWindowExA(editor, nullptr, "Edit", nullptr);
        return field != nullptr;
    }));
    EXPECT_EQ(field, GetFocus());
    windows_test::typeText("6");
    windows_test::pressKey(VK_RETURN, true);
    windows_test::pressKey(VK_RETURN, false);
    ASSERT_TRUE(windows_test::pumpUntil([&] { return !IsWindow(field); }));
    for (int i = 0; i < 3; ++i) { // the end of the edit may wait for the next idle
        windows_test::pumpFor(20);
        dispatch(op::kEditorIdle);
    }
    EXPECT_FLOAT_EQ(0.7f, parameter(0));
    bool automated = false, began = false, ended = false;
    for (const Request& r : editRequests()) {
        automated =
            automated || (r.code == request::kAutomate && r.index == 0 && r.option == parameter(0));
        began = began || (r.code == request::kBeginEdit && r.index == 0);
        ended = ended || (r.code == request::kEndEdit && r.index == 0);
    }
    EXPECT_TRUE(began);
    EXPECT_TRUE(automated);
    EXPECT_TRUE(ended);
}
