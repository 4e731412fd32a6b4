// The toolkit's text is 8-bit Windows-1252 (the Western code page the plug-in interface's hosts
// use); cairo takes UTF-8. Text is converted where it meets cairo, and characters typed into an
// edit box are turned into Windows-1252 bytes.
#pragma once

#include <cstdint>
#include <string>

namespace platform::cairo_detail {

// The UTF-8 form of a zero-terminated Windows-1252 text. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+FFFD, the replacement character.
std::string utf8FromWindows1252(const char* text);
std::string utf8FromWindows1252(const std::string& text);

// The Unicode character of one Windows-1252 byte (U+FFFD for the undefined ones).
uint32_t unicodeFromWindows1252(uint8_t byte);

// The Windows-1252 byte of a Unicode character; -1 when the code page has none.
int32_t windows1252FromUnicode(uint32_t character);

// Texts of other programs (the X selections) in the code page: characters it has no byte for,
// and bytes that are not valid UTF-8, are left out.
std::string windows1252FromUtf8(const std::string& text);
std::string windows1252FromLatin1(const std::string& text);
// The other way, for programs that ask for Latin-1: the code page's typographic characters,
// which Latin-1 lacks, are left out.
std::string latin1FromWindows1252(const std::string& text);

} // namespace platform::cairo_detail
