// The toolkit's text is 8-bit Windows-1252 whatever code page the system runs with; the system's
// wide-character calls take it converted, so that a system set to another code page (a
// double-byte one, say) shows the same characters.
#pragma once

#include <string>

namespace platform::win32_detail {

std::wstring fromWindows1252(const char* text);
// Characters that Windows-1252 lacks become '?'.
std::string toWindows1252(const wchar_t* text);

} // namespace platform::win32_detail
