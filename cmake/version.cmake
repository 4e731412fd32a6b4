# The product's version, written once: the project's VERSION. The effect reports it to hosts as
# its vendor version (1.2.0 as 1200); the tool, the packages and the archives show it as text,
# with the commit for a build that is not the release's own tag (1.2.0+g1fa236a). The header
# is written again when the checked-out commit changes.
math(EXPR TARVIC_VENDOR_VERSION
     "${PROJECT_VERSION_MAJOR} * 1000 + ${PROJECT_VERSION_MINOR} * 100 + ${PROJECT_VERSION_PATCH}")

set(TARVIC_VERSION "${PROJECT_VERSION}")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --exact-match --tags --match "v${PROJECT_VERSION}"
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} RESULT_VARIABLE not_the_release
                  OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=7 HEAD
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE commit
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(not_the_release AND commit)
    set(TARVIC_VERSION "${PROJECT_VERSION}+g${commit}")
  endif()
  # The commit's time stamps everything shipped, so two builds of it give the same bytes.
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE TARVIC_SOURCE_DATE_EPOCH
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  # The files git changes when another commit is checked out or made.
  execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE branch
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  foreach(what HEAD refs/tags packed-refs ${branch})
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path ${what}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE path
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    get_filename_component(path "${path}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
    if(EXISTS "${path}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
    endif()
  endforeach()
endif()
if(NOT TARVIC_SOURCE_DATE_EPOCH)
  set(TARVIC_SOURCE_DATE_EPOCH 0)
endif()

set(TARVIC_VERSION_ROOT ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/cmake/tarvic_version.h.in
               ${TARVIC_VERSION_ROOT}/version/tarvic_version.h @ONLY)
file(WRITE ${PROJECT_BINARY_DIR}/version.txt "${TARVIC_VERSION}\n")
