function(tiltcrush_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers
    -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wshadow)
  # GCC 12 at -O3 reports overlapping copies inside std::string's own operator+ (GCC bug
  # 105329); the warning says nothing about our code there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
    # In a unity build each source is an included file to GCC, and a class of its own defined
    # there with a member from its anonymous namespace is reported as if a header did it.
    if(CMAKE_UNITY_BUILD)
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# One static library per source folder, or per list of folders ("gameflow;actors") that use
# each other by design; headers are included from the repository root ("engine/scene.h"), so a
# folder's name is its include prefix.
function(tiltcrush_library name dirs)
  set(sources)
  foreach(dir IN LISTS dirs)
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
    tiltcrush_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
  if(NOT TARGET game_all)
    add_library(game_all INTERFACE)
  endif()
  target_link_libraries(game_all INTERFACE ${name})
endfunction()

# Implicit narrowing and sign changes are errors in the libraries everything else stands on;
# where one is meant, the code says so with a static_cast. Only the library's own sources are
# held to it: game code and tests include these headers without the flags.
function(tiltcrush_conversion_warnings target)
  target_compile_options(${target} PRIVATE -Wconversion -Wsign-conversion)
endfunction()
