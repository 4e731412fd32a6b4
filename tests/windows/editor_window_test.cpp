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
#include <string>
#include <vector>

#include "tests/windows/test_host.h"

namespace {

using Callback = intptr_t (*)(void*, int32_t, int32_t, intptr_t, void*, float);
using Entry = void* (*)(Callback);
using Dispatch = intptr_t (*)(void*, int32_t, int32_t, intptr_t, void*, float);

constexpr int kWidth = 673, kHeight = 708;

struct Request {
    int32_t code, index;
};
std::vector<Request> requests;

intptr_t host(void*, int32_t code, int32_t index, intptr_t, void*, float) {
    requests.push_back({code, index});
    return code == 1 ? 2400 : 0;
}

Dispatch dispatcher(void* record) {
    Dispatch function;
    std::memcpy(&function, static_cast<uint8_t*>(record) + 8, sizeof function);
    return function;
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
        hostWindow = windows_test::createHostWindow(60, 40, kWidth, kHeight);
        ASSERT_NE(nullptr, hostWindow);
    }
    void TearDown() override {
        if (record) dispatch(1);
        if (hostWindow) DestroyWindow(hostWindow);
        windows_test::pumpFor(20);
        FreeLibrary(library);
    }
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr) {
        return dispatcher(record)(record, opcode, index, value, ptr, 0.0f);
    }
    // Opens the editor into the host's window and lets it paint, calling idle as a host does.
    void openEditor() {
        ASSERT_EQ(1, dispatch(14, 0, 0, hostWindow));
        for (int i = 0; i < 5; ++i) {
            windows_test::pumpFor(20);
            dispatch(19);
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
    dispatch(15);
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
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int d = channelDifference(shown.at(x, y), expected.at(x, y));
            if (d > 2) ++differing;
            if (d > largest) largest = d;
        }
    }
    std::printf("editor picture: %d of %d pixels differ by more than 2 (largest %d) from %s\n",
                differing, kWidth * kHeight, largest, TARVIC_EDITOR_REFERENCE);
    EXPECT_LE(differing, kWidth * kHeight * 15 / 1000);
}

TEST_F(EditorWindowTest, AHundredOpensAndClosesLeaveNothingBehind) {
    for (int i = 0; i < 5; ++i) { // warm-up: first-use allocations of the system and runtime
        openEditor();
        dispatch(15);
    }
    windows_test::pumpFor(50);
    const Usage before = usage();
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(1, dispatch(14, 0, 0, hostWindow));
        windows_test::pumpFor(2);
        dispatch(19);
        dispatch(15);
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
    dispatch(19);
    dispatch(15);
    EXPECT_FALSE(classRegistered());
    // A new window and a new open work as the first did.
    hostWindow = windows_test::createHostWindow(60, 40, kWidth, kHeight);
    openEditor();
    EXPECT_NE(nullptr, editorWindowOf(hostWindow));
    dispatch(15);
}
