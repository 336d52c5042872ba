# The autopilot plays the first level in the real window under a virtual X display (Mesa's
# software renderer) on a fresh data folder, past the gate and into the crowd, and writes the
# last frame as a PNG. The PNG stays in the build folder as the test's artefact; the
# ScreenshotCheck suite then looks at it.
file(REMOVE_RECURSE "${DATA}")
file(REMOVE "${PNG}")
execute_process(COMMAND xvfb-run -a -s "-screen 0 1280x1024x24"
                        "${TILTCRUSH}" --autoplay --frames 400 --screenshot "${PNG}" --data-dir "${DATA}" --seed 1
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the windowed run failed (${rc})")
endif()
if(NOT EXISTS "${PNG}")
  message(FATAL_ERROR "no screenshot at ${PNG}")
endif()
