# The browser build's page: tarnwick.js, .wasm, .worker.js and .data (the content and the cut
# font, preloaded into the page's file system) beside our own index.html and the font's licence,
# all in the build folder. docs/web.md says why each option is what it is.
set_target_properties(tarnwick PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_compile_definitions(tarnwick PRIVATE TARNWICK_DATA_DIR="/content")

# The font, cut down to the glyphs the texts use, under the name and collection index the
# desktop reads it by.
set(WEB_FONT_SOURCE /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(WEB_FONT ${CMAKE_BINARY_DIR}/font/wqy-microhei.ttc)
file(GLOB_RECURSE WEB_TEXT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*.json
  ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(OUTPUT ${WEB_FONT}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/web/subset_font.py ${WEB_FONT_SOURCE} ${WEB_FONT}
    --face 1 --texts ${CMAKE_SOURCE_DIR}/content ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/engine
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/subset_font.py ${WEB_TEXT_FILES}
  COMMENT "Cutting the font down to the glyphs the texts use")
add_custom_target(tarnwick_web_font DEPENDS ${WEB_FONT})
add_dependencies(tarnwick tarnwick_web_font)

file(GLOB_RECURSE WEB_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set(WEB_PRE_JS ${CMAKE_SOURCE_DIR}/web/pre.js)
set_property(TARGET tarnwick APPEND PROPERTY LINK_DEPENDS ${WEB_PRE_JS} ${WEB_FONT} ${WEB_CONTENT_FILES})

set(WEB_LIBRARY_FUNCS ${CMAKE_BINARY_DIR}/library-functions.json)
file(WRITE ${WEB_LIBRARY_FUNCS} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

target_link_options(tarnwick PRIVATE
  -fexceptions
  -pthread
  # Workers made at start, before main: a thread started later and waited for at once must find
  # one ready (docs/web.md, threads).
  -sPTHREAD_POOL_SIZE=12
  -sINITIAL_MEMORY=268435456
  -sALLOW_MEMORY_GROWTH=1
  -sMAXIMUM_MEMORY=2147483648
  -sENVIRONMENT=web,worker
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,ccall
  # The page's questions to the game (engine/platform/BrowserReport.cpp), which nothing in the
  # program calls and the linker would leave out.
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_TarnwickReportButtons,_TarnwickReportObjects,_TarnwickReportFrameTimes
  # What SDL's own browser code calls (emscripten's SDL port adds the same), from a file since
  # CMake would escape the dollar signs.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_LIBRARY_FUNCS}
  # SHELL: keeps each option with its value (CMake would merge the repeated option words).
  "SHELL:--pre-js ${WEB_PRE_JS}"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${WEB_FONT}@${WEB_FONT_SOURCE}")

configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
# The page ships part of the font: its licence goes beside it.
configure_file(/usr/share/doc/fonts-wqy-microhei/copyright ${CMAKE_BINARY_DIR}/wqy-microhei-copyright.txt COPYONLY)
