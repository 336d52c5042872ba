# The UI sample in the real window under a virtual display (Mesa's software renderer), its last
# frame kept as a PNG in the build folder; the UISampleCheck suite then looks at it.
file(REMOVE_RECURSE "${DATA}")
file(REMOVE "${PNG}")
get_filename_component(artifacts "${PNG}" DIRECTORY)
file(MAKE_DIRECTORY "${artifacts}")
execute_process(COMMAND xvfb-run -a -n 140 -s "-screen 0 1280x1024x24"
                        "${TILTCRUSH}" --sample ui --frames 60 --screenshot "${PNG}" --data-dir "${DATA}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the UI sample failed (${rc})")
endif()
if(NOT EXISTS "${PNG}")
  message(FATAL_ERROR "no screenshot at ${PNG}")
endif()
