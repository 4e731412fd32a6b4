# Two builds of one commit, in different folders and at different times, give the same bytes:
# no path of the build machine and no time of the build ends up in what is shipped.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
if(WIN32)
  # The PE header's time stamp would otherwise be the link's time.
  add_link_options(-Wl,--no-insert-timestamp)
endif()

# What is installed and packaged is stripped, and so is what the tests load: the file built is
# stripped in place once linked, and its debug information kept beside it in <file>.debug,
# which it names (with a checksum) so that debuggers and crash reports find it. Sanitizer
# builds keep everything in place for their reports.
function(tarvic_strip_for_shipping target)
  if(TARVIC_SANITIZE OR TARVIC_FUZZ)
    return()
  endif()
  # objcopy stamps a PE file it writes with the time, unless told the commit's.
  set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TARVIC_SOURCE_DATE_EPOCH}
      ${CMAKE_OBJCOPY})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${objcopy} --only-keep-debug $<TARGET_FILE_NAME:${target}>
            $<TARGET_FILE_NAME:${target}>.debug
    COMMAND ${objcopy} --strip-all --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
            $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()
