// tarvic.dll as the loader sees it: exactly the two exports, both the same entry point, and
// imports from Windows' own libraries only (the C++ runtime, libgcc, the thread library, zlib
// and libpng are all inside it).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>

namespace {

// Each test loads the plugin library afresh in SetUp and reads its PE headers straight from the
// loaded image. Every relative address (RVA) in the headers is then an offset from the module's
// base, because the loader has mapped each section at its virtual address.
class ModuleImage : public ::testing::Test {
  protected:
    void SetUp() override {
        module = LoadLibraryA(TARVIC_PLUGIN_PATH);
        // GetLastError is streamed into the failure message, so a failed load reports the system's
        // error code.
        ASSERT_NE(nullptr, module) << GetLastError();
        base = reinterpret_cast<const uint8_t*>(module);
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        // e_lfanew is the offset of the NT headers from the start of the DOS header, which sits at
        // the module base.
        headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    }
    void TearDown() override {
        if (module) FreeLibrary(module);
    }
    // entry is an IMAGE_DIRECTORY_ENTRY_ index; a directory with Size zero is absent from the
    // image.
    const IMAGE_DATA_DIRECTORY& directory(int entry) const {
        return headers->OptionalHeader.DataDirectory[entry];
    }
    template <typename T> const T* at(DWORD rva) const {
        return reinterpret_cast<const T*>(base + rva);
    }

    HMODULE module = nullptr;
    const uint8_t* base = nullptr;
    const IMAGE_NT_HEADERS* headers = nullptr;
};

// Each char is cast to unsigned char before std::tolower, because a negative value is undefined
// for it. Import tables may spell names in any case, such as KERNEL32.dll.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

TEST_F(ModuleImage, ExportsExactlyTheEntryPointUnderItsTwoNames) {
    const IMAGE_DATA_DIRECTORY& exports = directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
    ASSERT_NE(0u, exports.Size);
    const auto* table = at<IMAGE_EXPORT_DIRECTORY>(exports.VirtualAddress);
    // NumberOfFunctions counts the export address slots and NumberOfNames the named ones. Two of
    // each means no export exists by ordinal alone.
    EXPECT_EQ(2u, table->NumberOfFunctions);
    ASSERT_EQ(2u, table->NumberOfNames);
    const DWORD* names = at<DWORD>(table->AddressOfNames);
    std::set<std::string> exported;
    for (DWORD i = 0; i < table->NumberOfNames; ++i)
        exported.insert(at<char>(names[i]));
    EXPECT_EQ((std::set<std::string>{"VSTPluginMain", "main"}), exported);
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, "VSTPluginMain")),
              reinterpret_cast<void*>(GetProcAddress(module, "main")));
}

TEST_F(ModuleImage, ImportsOnlyWindowsOwnLibraries) {
    const std::set<std::string> system = {"kernel32.dll", "user32.dll",  "gdi32.dll",
                                          "ole32.dll",    "shell32.dll", "msvcrt.dll"};
    const IMAGE_DATA_DIRECTORY& imports = directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
    ASSERT_NE(0u, imports.Size);
    std::set<std::string> imported;
    // The descriptor array ends with an all-zero entry, so a zero Name stops the walk.
    for (const auto* entry = at<IMAGE_IMPORT_DESCRIPTOR>(imports.VirtualAddress); entry->Name;
         ++entry)
        imported.insert(lower(at<char>(entry->Name)));
    for (const std::string& name : imported)
        EXPECT_EQ(1u, system.count(name)) << name << " is not a library of Windows itself";
    // msimg32.dll is looked up at run time, never imported, as are no delayed imports.
    EXPECT_EQ(0u, imported.count("msimg32.dll"));
    EXPECT_EQ(0u, directory(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT).Size);
}

TEST_F(ModuleImage, CarriesTheFivePicturesAsPngResources) {
    // Resource ids 128 to 132 inclusive are the five pictures; 133 is then checked to be absent,
    // so the run stops there.
    for (int number = 128; number <= 132; ++number) {
        HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(number), "PNG");
        ASSERT_NE(nullptr, found) << number;
        const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
        ASSERT_NE(nullptr, bytes);
        // Only the first four bytes of the PNG signature are compared.
        EXPECT_EQ(0, std::memcmp(bytes, "\x89PNG", 4)) << number;
    }
    EXPECT_EQ(nullptr, FindResourceA(module, MAKEINTRESOURCEA(133), "PNG"));
}
