# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (x86_64-w64-mingw32). The POSIX
# threading flavour of the compilers is used: its C++ runtime has the full thread support, and
# the build links that runtime statically.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TARVIC_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/windows/mingw_common.cmake)
