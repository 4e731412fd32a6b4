// Compares a rendering with a committed reference picture in golden/. On a difference the
// rendering and a difference picture are saved next to the test binary; with
// TARVIC_UPDATE_GOLDEN=1 the reference is rewritten from the rendering instead.
#pragma once

#include <string>

namespace platform {
struct Device;
}

namespace toolkit_tests {

// `name` without extension: golden/<name>.png, <name>_actual.png, <name>_diff.png.
void expectMatchesGolden(platform::Device* rendered, const std::string& name);

} // namespace toolkit_tests
