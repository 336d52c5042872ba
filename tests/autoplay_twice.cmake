# Plays one level with the autopilot, twice, on a fresh data folder, and checks that the second
# run starts where the first stopped and that the saved record carries the banked coins (one
# for each gate rolled through: the runway's, and a section's once most of its crowd is down),
# the level index and the best score.
file(REMOVE_RECURSE "${DATA}")
execute_process(COMMAND "${TILTCRUSH}" --headless --autoplay --levels 1 --data-dir "${DATA}"
                OUTPUT_VARIABLE first RESULT_VARIABLE rc1)
execute_process(COMMAND "${TILTCRUSH}" --headless --autoplay --levels 1 --data-dir "${DATA}"
                OUTPUT_VARIABLE second RESULT_VARIABLE rc2)
message("${first}${second}")
if(NOT rc1 EQUAL 0 OR NOT rc2 EQUAL 0)
  message(FATAL_ERROR "the runs failed")
endif()
if(NOT first MATCHES "level 1: won" OR NOT second MATCHES "level 2: won")
  message(FATAL_ERROR "the second run did not go on from the level the first one saved")
endif()
file(READ "${DATA}/savedData.json" record)
if(NOT record MATCHES "\"values\":\\[3,2,2\\]")
  message(FATAL_ERROR "unexpected saved record: ${record}")
endif()
