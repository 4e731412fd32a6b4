// A host that lists the effect or only processes audio never opens its editor: the built
// plug-in, loaded and driven only through its entry point and record, loads none of the
// editor's window and drawing libraries until the editor needs them.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/record_access.h"

using namespace wire;

namespace {

// The file names of every library loaded in this process.
std::vector<std::string> loadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* to) {
            static_cast<std::vector<std::string>*>(to)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}
} // namespace

TEST(PluginLibraries, ListingAndProcessingLoadNoneOfTheEditorsLibraries) {
    void* library = dlopen(TARVIC_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();
    const auto entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
    ASSERT_NE(nullptr, entry);
    void* record = entry(&answerVersionOnly);
    ASSERT_NE(nullptr, record);
    const auto dispatch = field<Dispatch>(record, layout::kDispatchAt);
    char text[64];
    for (int32_t index = 0; index < 30; ++index)
        dispatch(record, op::kGetParameterText, index, 0, text, 0.0f);
    field<SetParameter>(record, layout::kSetParameterAt)(record, 5, 1.0f);
    std::vector<float> left(512, 0.25f), right(512, -0.25f);
    float* channels[2] = {left.data(), right.data()};
    field<Process>(record, layout::kProcessAt)(record, channels, channels, 512);

    for (const std::string& name : loadedLibraries())
        for (const char* editorLibrary : {"libcairo", "libX11", "libfontconfig", "libxcb"})
            EXPECT_EQ(std::string::npos, name.find(editorLibrary)) << name;
    dispatch(record, op::kClose, 0, 0, nullptr, 0.0f);
    dlclose(library);
}
