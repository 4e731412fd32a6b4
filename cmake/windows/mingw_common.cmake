# What both mingw-w64 toolchain files share; TARVIC_MINGW_TRIPLE names the target.
set(CMAKE_C_COMPILER ${TARVIC_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVIC_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVIC_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${TARVIC_MINGW_TRIPLE}-gcc-ar-posix)
set(CMAKE_RANLIB ${TARVIC_MINGW_TRIPLE}-gcc-ranlib-posix)

# Libraries and headers come from the cross prefix only, programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TARVIC_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under wine64 when a test runner asks CMake how to start them.
find_program(TARVIC_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TARVIC_WINE64 AND CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TARVIC_WINE64})
endif()
