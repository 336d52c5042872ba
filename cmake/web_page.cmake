# The browser game: tiltcrush.html (our page, web/shell.html), tiltcrush.js, tiltcrush.wasm and
# tiltcrush.data, the assets and fonts preloaded into the program's file system at the paths the
# native game reads them from.

add_executable(tiltcrush launcher/web_main.cpp)
target_link_libraries(tiltcrush PRIVATE launcher)
tiltcrush_warnings(tiltcrush)
set_target_properties(tiltcrush PROPERTIES SUFFIX ".html")

# Droid Sans Fallback is 4 MB of ideographs; the page needs only the ones the texts use (the
# locale files), so it ships a subset of the font at the path the game looks for it.
set(cjk_font /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf)
set(cjk_subset ${CMAKE_BINARY_DIR}/web-fonts/DroidSansFallbackFull.ttf)
file(GLOB locale_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/locales/*.json)
add_custom_command(OUTPUT ${cjk_subset}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-fonts
  COMMAND ${CMAKE_COMMAND} -E cat ${locale_files} > ${CMAKE_BINARY_DIR}/web-fonts/texts.txt
  COMMAND pyftsubset ${cjk_font} --text-file=${CMAKE_BINARY_DIR}/web-fonts/texts.txt
          --output-file=${cjk_subset} --layout-features=* --no-hinting
  DEPENDS ${locale_files} ${cjk_font}
  COMMENT "The CJK font, cut to the characters of the texts")
add_custom_target(web_fonts DEPENDS ${cjk_subset})
add_dependencies(tiltcrush web_fonts)

set(dejavu /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
target_link_options(tiltcrush PRIVATE
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html" -sMINIFY_HTML=0
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${dejavu}@${dejavu}"
  "SHELL:--preload-file ${cjk_subset}@${cjk_font}"
  -lidbfs.js -sFORCE_FILESYSTEM=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=['FS'])
set_property(TARGET tiltcrush APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/shell.html ${cjk_subset} ${locale_files})
