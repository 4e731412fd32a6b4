# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (x86_64-w64-mingw32). The POSIX
# threading flavour of the compilers is used: its C++ runtime has the full thread support, and
# the build links that runtime statically.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TARVIC_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/windows/mingw_common.cmake)

# GCC cannot align the stack to 32 or 64 bytes on 64-bit Windows (its frames are only 16-byte
# aligned there), yet spills wide vectors with aligned moves. The assembler turns every aligned
# vector move into the unaligned form, which is as fast on aligned data, so the AVX kernels
# cannot fault on a spill whatever the compiler does with them.
set(CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
