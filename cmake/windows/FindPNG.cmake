# The Windows builds make libpng themselves from Debian's source (libpng.cmake), before anything
# asks for it: finding it means that its target is there.
if(TARGET PNG::PNG)
  set(PNG_FOUND TRUE)
  set(PNG_LIBRARIES PNG::PNG)
else()
  set(PNG_FOUND FALSE)
  if(PNG_FIND_REQUIRED)
    message(FATAL_ERROR "libpng for Windows has not been set up (cmake/windows/libpng.cmake)")
  endif()
endif()
