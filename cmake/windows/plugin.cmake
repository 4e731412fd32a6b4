# The plug-in for Windows: tarvic.dll, exporting VSTPluginMain and main only (tarvic.def), with
# the pictures as resources and the load hook that tells the back end its module. It carries its
# own C and C++ runtime and thread library, so it needs nothing but Windows' own libraries.
enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/resources.cmake)

add_library(tarvic MODULE
  host/exported_entry.cpp
  platform/win32/load_hook.cpp
  cmake/windows/tarvic.def)
set_target_properties(tarvic PROPERTIES PREFIX "" OUTPUT_NAME tarvic SUFFIX ".dll"
  TARVIC_PLATFORM_BACKEND tarvic_platform_win32)
target_include_directories(tarvic PRIVATE ${platform_LAYER_ROOT})
target_link_libraries(tarvic PRIVATE tarvic_core)
target_link_options(tarvic PRIVATE -static -Wl,--no-undefined)
tarvic_windows_resources(tarvic)
tarvic_strip_for_shipping(tarvic)

# Windows test programs (64-bit only: 32-bit programs cannot run here).
option(TARVIC_BUILD_WINDOWS_TESTS "Build the Windows test programs" ON)
if(TARVIC_BUILD_WINDOWS_TESTS AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_subdirectory(tests/windows)
endif()

# In the 32-bit build, the record's 4-byte-pointer layout is proved when the library is built.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_library(tarvic_record_layout_32 OBJECT tests/host/record_layout_32.cpp)
  target_include_directories(tarvic_record_layout_32 PRIVATE ${PROJECT_SOURCE_DIR})
  add_dependencies(tarvic tarvic_record_layout_32)
endif()
