/*
 * Converts between Windows-1252 bytes and wide strings with the system's code-page calls. Each
 * conversion runs twice: first to learn the length, then to fill a string of that size.
 */
#include "platform/win32/windows1252.h"

#include "platform/win32/win32.h"

namespace platform::win32_detail {
namespace {

constexpr UINT kWindows1252 = 1252;

} // namespace

std::wstring fromWindows1252(const char* text) {
    if (!text || !*text) return {};
    // Passing -1 as the length makes the count include the terminating null. A count of 0 means
    // failure and 1 means only the terminator, so both give an empty string.
    const int length = MultiByteToWideChar(kWindows1252, 0, text, -1, nullptr, 0);
    if (length <= 1) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(kWindows1252, 0, text, -1, wide.data(), length);
    // This drops the terminator that the second call wrote into the string.
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

std::string toWindows1252(const wchar_t* text) {
    if (!text || !*text) return {};
    const int length = WideCharToMultiByte(kWindows1252, 0, text, -1, nullptr, 0, "?", nullptr);
    if (length <= 1) return {};
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(kWindows1252, 0, text, -1, narrow.data(), length, "?", nullptr);
    narrow.resize(static_cast<size_t>(length - 1));
    return narrow;
}

} // namespace platform::win32_detail
