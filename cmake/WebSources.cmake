# Engine sources that only one of the two platforms compiles: the browser build swaps curl for
# the browser's fetch() and adds its frame loop. ENGINE_SOURCES holds absolute paths.
set(TARNWICK_WEB_ONLY_SOURCES
  engine/net/HttpClientWeb.cpp
  engine/platform/BrowserLoop.cpp
  engine/platform/BrowserReport.cpp)
set(TARNWICK_DESKTOP_ONLY_SOURCES
  engine/net/HttpClient.cpp)
if(EMSCRIPTEN)
  set(leave_out ${TARNWICK_DESKTOP_ONLY_SOURCES})
else()
  set(leave_out ${TARNWICK_WEB_ONLY_SOURCES})
endif()
foreach(file ${leave_out})
  list(REMOVE_ITEM ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/${file})
endforeach()
