# The autopilot plays the first level in the real window under a virtual X display (Mesa's
# software renderer) on a fresh data folder, past the gate and into the crowd, and writes the
# last frame as a PNG. OpenAL's wave writer stands in for the sound card and records what the
# game plays. The PNG and the WAV stay in the build folder as the test's artefacts; the
# ScreenshotCheck and SoundCheck suites then look at them and listen.
file(REMOVE_RECURSE "${DATA}")
file(REMOVE "${PNG}" "${WAV}")
get_filename_component(artifacts "${PNG}" DIRECTORY)
file(MAKE_DIRECTORY "${artifacts}")
set(conf "${artifacts}/alsoft.conf")
file(WRITE "${conf}" "[general]\ndrivers = wave\n[wave]\nfile = ${WAV}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "ALSOFT_CONF=${conf}"
                        xvfb-run -a -n 120 -s "-screen 0 1280x1024x24"
                        "${TILTCRUSH}" --autoplay --frames 520 --screenshot "${PNG}" --data-dir "${DATA}" --seed 1
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the windowed run failed (${rc})")
endif()
if(NOT EXISTS "${PNG}")
  message(FATAL_ERROR "no screenshot at ${PNG}")
endif()
if(NOT EXISTS "${WAV}")
  message(FATAL_ERROR "no recording of the sound at ${WAV}")
endif()
