# Writes the version record's header at build time: the project's version, and the commit and
# branch of the checkout when it is a git one. A tree without git (a source tarball) keeps
# "unknown" for the commit and the record's default branch text. The file is rewritten only
# when its text changes, so an unchanged checkout rebuilds nothing.
#
# Inputs: SOURCE_DIR, OUTPUT, VERSION_MAJOR, VERSION_MINOR, VERSION_BUILD.

set(commit "unknown")
set(branch "local")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
    OUTPUT_VARIABLE git_commit RESULT_VARIABLE commit_result OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(commit_result EQUAL 0 AND NOT git_commit STREQUAL "")
    set(commit "${git_commit}")
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --abbrev-ref HEAD
      OUTPUT_VARIABLE git_branch RESULT_VARIABLE branch_result OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    # A detached checkout answers "HEAD", which names no branch.
    if(branch_result EQUAL 0 AND NOT git_branch STREQUAL "" AND NOT git_branch STREQUAL "HEAD")
      set(branch "${git_branch}")
    endif()
  endif()
endif()

foreach(text commit branch)
  string(REPLACE "\\" "\\\\" ${text} "${${text}}")
  string(REPLACE "\"" "\\\"" ${text} "${${text}}")
endforeach()

set(content "// Generated at build time by cmake/version_record.cmake; never edit or commit.
#pragma once
#define TILTCRUSH_VERSION_MAJOR ${VERSION_MAJOR}
#define TILTCRUSH_VERSION_MINOR ${VERSION_MINOR}
#define TILTCRUSH_VERSION_BUILD ${VERSION_BUILD}
#define TILTCRUSH_GIT_COMMIT \"${commit}\"
#define TILTCRUSH_GIT_BRANCH \"${branch}\"
")

set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL content)
  file(WRITE ${OUTPUT} "${content}")
endif()
