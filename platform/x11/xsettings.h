// Reading the desktop's settings published by an XSETTINGS manager: the property bytes of the
// settings window, as the XSETTINGS format lays them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform::x11_detail {

// The value of the integer setting `name` in the bytes of an _XSETTINGS_SETTINGS property, in
// either byte order; nothing when the setting is absent, is not an integer, or the bytes are
// malformed before it is found (every length is checked against the bytes there are).
std::optional<int32_t> findIntegerSetting(const uint8_t* bytes, size_t size, const char* name);

} // namespace platform::x11_detail
