# The web build's stand-ins for what find_package gives natively: under Emscripten the system's
# CMake packages point at native libraries, so every dependency is an interface or static target
# of the same name here.
#
#   header-only libraries  a folder of links to their system include folders, as system headers
#                          (never -isystem /usr/include: the host's C library would come first)
#   Bullet                 Debian's sources (scripts/web.sh fetches them), its three unity files
#   GTest / GMock          the sources Debian ships in /usr/src/googletest
#   GLFW, GL ES, OpenAL    Emscripten's own, on WebGL 2 and Web Audio
#   stb                    engine/web/stb_implementation.c

enable_language(C)

set(TILTCRUSH_BULLET_SOURCE "$ENV{HOME}/.cache/tiltcrush/bullet/src" CACHE PATH
  "Bullet's src folder from Debian's source package (scripts/web.sh fetches it)")
if(NOT EXISTS ${TILTCRUSH_BULLET_SOURCE}/btLinearMathAll.cpp)
  message(FATAL_ERROR "No Bullet sources in ${TILTCRUSH_BULLET_SOURCE}: run scripts/web.sh setup")
endif()

# Exceptions are off by default in Emscripten: a throw would end the program, where natively
# bad data is reported and skipped. WebAssembly's own exceptions, not Emscripten's JavaScript
# ones: those route every call that may throw through a JavaScript trampoline, which costs the
# frame time and allocates on the JavaScript heap at each call.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# One program optimised whole at link (LTO): a crowd frame calls across our libraries and
# Bullet's on every character, and the browser build has no other way to inline those calls.
# The crowd frame at 1,000 characters is 4-7% faster for it (the native build links as before).
add_compile_options(-flto)
add_link_options(-flto)

set(web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include})
foreach(dir nlohmann fmt glm stb gtest gmock)
  file(CREATE_LINK /usr/include/${dir} ${web_include}/${dir} SYMBOLIC)
endforeach()

add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE ${web_include})

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_link_libraries(nlohmann_json::nlohmann_json INTERFACE web_headers)
add_library(fmt::fmt INTERFACE IMPORTED)
target_link_libraries(fmt::fmt INTERFACE web_headers)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
add_library(glm::glm INTERFACE IMPORTED)
target_link_libraries(glm::glm INTERFACE web_headers)

add_library(stb STATIC ${CMAKE_SOURCE_DIR}/engine/web/stb_implementation.c)
target_link_libraries(stb PUBLIC web_headers)
target_compile_options(stb PRIVATE -w)

add_library(glfw INTERFACE)
target_link_options(glfw INTERFACE -sUSE_GLFW=3)
add_library(PkgConfig::GLES INTERFACE IMPORTED)
target_link_options(PkgConfig::GLES INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
add_library(openal INTERFACE)
target_link_options(openal INTERFACE -lopenal)

foreach(part LinearMath BulletCollision BulletDynamics)
  if(part STREQUAL "LinearMath")
    set(unity btLinearMathAll.cpp)
  else()
    set(unity bt${part}All.cpp)
  endif()
  add_library(${part} STATIC ${TILTCRUSH_BULLET_SOURCE}/${unity})
  target_include_directories(${part} SYSTEM PUBLIC ${TILTCRUSH_BULLET_SOURCE})
  target_compile_options(${part} PRIVATE -w)
endforeach()
target_link_libraries(BulletCollision PUBLIC LinearMath)
target_link_libraries(BulletDynamics PUBLIC BulletCollision)

set(gtest_root /usr/src/googletest)
add_library(web_gtest STATIC ${gtest_root}/googletest/src/gtest-all.cc ${gtest_root}/googlemock/src/gmock-all.cc)
target_include_directories(web_gtest PRIVATE ${gtest_root}/googletest ${gtest_root}/googlemock)
target_link_libraries(web_gtest PUBLIC web_headers)
target_compile_options(web_gtest PRIVATE -w)
add_library(GTest::gtest ALIAS web_gtest)
add_library(GTest::gmock ALIAS web_gtest)
