# The unit tests of the web build run under node (the preset's crosscompiling emulator), reading
# the source tree's assets and fixtures straight from the disk. One node process per test would
# spend the run starting node; the suites are split into a few shards instead.
#
# Left out: what needs a GL context, a window or a sound card (the browser tests cover the page),
# the checks of the native window's screenshot and sound, death tests and the killed saves (node
# cannot fork), and what needs the host's special files or folder locks (the browser's file system
# has no FIFO, no device and no lock: there the last tab to write wins).
target_link_options(tiltcrush_tests PRIVATE "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web_env.js" -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
# The tests' own sources and their link need no full optimisation (the libraries they test have
# it): this halves the time CI spends on them. Their whole-program step only turns what the
# libraries left optimised into code (at the game's level it takes minutes on CI's two cores).
target_compile_options(tiltcrush_tests PRIVATE -O1)
target_link_options(tiltcrush_tests PRIVATE -O1 -Wl,--lto-O0)
set(web_test_filter "-*GlesBackend*:ScreenshotCheck.*:SoundCheck.*:UISampleCheck.*:*DeathTest*:SaveCrashTest.*:HostileFilesTest.SpecialFiles*:HostileFilesTest.APreferencesFifo*:HostileFilesTest.ASecondGame*:HostileFilesTest.TheClaim*:SavedDataTest.SpecialFiles*")
set(web_test_shards 2)
math(EXPR last_shard "${web_test_shards} - 1")
foreach(shard RANGE ${last_shard})
  add_test(NAME web.unit_tests.${shard} COMMAND tiltcrush_tests --gtest_filter=${web_test_filter})
  set_tests_properties(web.unit_tests.${shard} PROPERTIES TIMEOUT 600
    ENVIRONMENT "GTEST_TOTAL_SHARDS=${web_test_shards};GTEST_SHARD_INDEX=${shard}")
endforeach()
