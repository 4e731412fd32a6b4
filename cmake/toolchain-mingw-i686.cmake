# Cross-compiling for 32-bit Windows with Debian's mingw-w64 (i686-w64-mingw32): the build that
# checks the record's 4-byte-pointer layout. Its programs cannot run on these machines.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TARVIC_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/windows/mingw_common.cmake)
