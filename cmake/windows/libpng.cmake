# libpng for Windows, built as a static library from Debian's own libpng1.6 source package,
# which scripts/fetch_libpng.sh unpacks into TARVIC_WINDOWS_DEPS; zlib is Debian's static
# libz-mingw-w64-dev. Nothing here is committed or fetched from anywhere else.
set(TARVIC_WINDOWS_DEPS "${PROJECT_SOURCE_DIR}/build-windows-deps" CACHE PATH
  "Where scripts/fetch_libpng.sh unpacked Debian's libpng source")
file(GLOB libpng_candidates LIST_DIRECTORIES true "${TARVIC_WINDOWS_DEPS}/libpng1.6-*")
set(libpng_source "")
foreach(candidate IN LISTS libpng_candidates)
  if(EXISTS "${candidate}/png.h")
    set(libpng_source "${candidate}")
  endif()
endforeach()
if(NOT libpng_source)
  message(FATAL_ERROR "No libpng source in ${TARVIC_WINDOWS_DEPS}: run scripts/fetch_libpng.sh")
endif()

# The static archive only: the import library next to it would make the plug-in need zlib1.dll.
find_path(TARVIC_ZLIB_INCLUDE zlib.h REQUIRED)
find_library(TARVIC_ZLIB_STATIC NAMES libz.a REQUIRED)

# The library's own configuration header for a full build, as its source ships it.
set(libpng_generated "${PROJECT_BINARY_DIR}/libpng")
configure_file("${libpng_source}/scripts/pnglibconf.h.prebuilt" "${libpng_generated}/pnglibconf.h"
  COPYONLY)

add_library(tarvic_libpng STATIC)
foreach(name png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset
             pngtrans pngwio pngwrite pngwtran pngwutil)
  target_sources(tarvic_libpng PRIVATE "${libpng_source}/${name}.c")
endforeach()
target_include_directories(tarvic_libpng SYSTEM PUBLIC "${libpng_source}" "${libpng_generated}"
  "${TARVIC_ZLIB_INCLUDE}")
# Someone else's code: its warnings are not ours to fix.
target_compile_options(tarvic_libpng PRIVATE -w)
target_link_libraries(tarvic_libpng PUBLIC "${TARVIC_ZLIB_STATIC}")
add_library(PNG::PNG ALIAS tarvic_libpng)

list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")
message(STATUS "libpng for Windows from ${libpng_source}")
