# tarvic_load_lazily(<target> ARCHIVES <static library targets...> LIBRARIES <shared files...>)
#
# The shared libraries' functions that the archives call are reached through jumps of the
# target's own (cmake/lazy_libraries.sh, platform/lazy): each library is loaded when one of its
# functions is first called, or when the target asks for them all (loadLazyLibraries), rather
# than when the target itself is loaded. A program that never draws then never loads its
# drawing libraries, which cost a few milliseconds at every start.
function(tarvic_load_lazily target)
  cmake_parse_arguments(LAZY "" "" "ARCHIVES;LIBRARIES" ${ARGN})
  set(archive_files)
  foreach(archive IN LISTS LAZY_ARCHIVES)
    list(APPEND archive_files $<TARGET_FILE:${archive}>)
  endforeach()
  set(script ${PROJECT_SOURCE_DIR}/cmake/lazy_libraries.sh)
  set(table ${CMAKE_CURRENT_BINARY_DIR}/${target}_lazy_table.cpp)
  add_custom_command(OUTPUT ${table}
    COMMAND sh ${script} ${table} ${archive_files} -- ${LAZY_LIBRARIES}
    DEPENDS ${script} ${LAZY_ARCHIVES} ${archive_files} ${LAZY_LIBRARIES}
    COMMENT "Lazy jumps for ${target}" VERBATIM)
  target_sources(${target} PRIVATE ${table} ${PROJECT_SOURCE_DIR}/platform/lazy/lazy_loading.cpp)
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
  # The libraries stay on the link line for what else may need them; unneeded, they drop out.
  target_link_options(${target} PRIVATE -Wl,--as-needed)
endfunction()
