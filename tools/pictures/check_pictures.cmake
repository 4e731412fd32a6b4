# Draws the pictures afresh with GENERATOR into OUTPUT and fails unless each equals the one
# committed in RESOURCES: the committed pictures are the generator's, regenerated after changes.
execute_process(COMMAND ${CMAKE_COMMAND} -E make_directory ${OUTPUT})
execute_process(COMMAND ${GENERATOR} ${OUTPUT} RESULT_VARIABLE drawn)
if(NOT drawn EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed")
endif()
foreach(name background slider_track slider_handle knob_face knob_handle)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/${name}.png
                  ${RESOURCES}/${name}.png RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "resources/${name}.png is not what the generator draws: run "
                        "tarvic_pictures ${RESOURCES} and commit the pictures")
  endif()
endforeach()
