# A source tree without git (a tarball): the version record says "unknown" for the commit and
# keeps the default branch text. GIT_CEILING_DIRECTORIES stops git from finding the checkout
# the build folder itself lies in.
set(tree ${WORK}/tarball/tiltcrush)
file(REMOVE_RECURSE ${WORK}/tarball)
file(MAKE_DIRECTORY ${tree})
set(ENV{GIT_CEILING_DIRECTORIES} ${WORK}/tarball)
set(header ${WORK}/tarball/tiltcrush_version.h)
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DOUTPUT=${header}
                        -DVERSION_MAJOR=3 -DVERSION_MINOR=4 -DVERSION_BUILD=5 -P ${SCRIPT}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the version record script failed: ${result}")
endif()
file(READ ${header} text)
foreach(line "#define TILTCRUSH_VERSION_MAJOR 3" "#define TILTCRUSH_VERSION_BUILD 5"
             "#define TILTCRUSH_GIT_COMMIT \"unknown\"" "#define TILTCRUSH_GIT_BRANCH \"local\"")
  string(FIND "${text}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing \"${line}\" in:\n${text}")
  endif()
endforeach()
