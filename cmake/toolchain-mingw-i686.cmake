# Cross-compiling for 32-bit Windows with Debian's mingw-w64 (i686-w64-mingw32): the build that
# checks the record's 4-byte-pointer layout. Its programs cannot run on these machines.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TARVIC_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/windows/mingw_common.cmake)

# The engine's baseline kernel is SSE2, as on x86-64, and the arithmetic stays in SSE registers
# so that results are rounded where they are on x86-64, not at the x87 unit's extended precision.
# 32-bit Windows callers keep the stack only 4-byte aligned, where GCC would assume 16: told so,
# a function that keeps SSE values on the stack aligns its own frame.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mincoming-stack-boundary=2")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mincoming-stack-boundary=2")
