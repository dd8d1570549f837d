# The browser build's libraries, under the names the desktop build finds them by: SDL2 and its
# image, font and sound libraries, Box2D and SQLite from the WebAssembly cache that
# scripts/web-deps.sh builds (TARNWICK_WEB_DEPS), nlohmann-json from the host's headers.
# docs/web.md says how they are built.
if(NOT TARNWICK_WEB_DEPS OR NOT EXISTS "${TARNWICK_WEB_DEPS}/complete")
  message(FATAL_ERROR "TARNWICK_WEB_DEPS must name a finished folder of scripts/web-deps.sh (make web sets it)")
endif()

# Every object shares memory with the worker threads.
add_library(Threads::Threads INTERFACE IMPORTED)
set_target_properties(Threads::Threads PROPERTIES INTERFACE_COMPILE_OPTIONS "-pthread"
  INTERFACE_LINK_OPTIONS "-pthread")

# Only the json headers of the host: its other headers are not for WebAssembly.
set(WEB_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${WEB_HOST_HEADERS})
file(CREATE_LINK /usr/include/nlohmann ${WEB_HOST_HEADERS}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${WEB_HOST_HEADERS}
  INTERFACE_INCLUDE_DIRECTORIES ${WEB_HOST_HEADERS})

function(tarnwick_web_library name file)
  add_library(${name} STATIC IMPORTED)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${TARNWICK_WEB_DEPS}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES ${TARNWICK_WEB_DEPS}/include)
endfunction()
tarnwick_web_library(SQLite::SQLite3 libsqlite3.a)
tarnwick_web_library(box2d::box2d libbox2d.a)
tarnwick_web_library(SDL2::SDL2 libSDL2.a)
tarnwick_web_library(tarnwick_web_sdl2_image libSDL2_image.a)
tarnwick_web_library(tarnwick_web_sdl2_ttf libSDL2_ttf.a)
tarnwick_web_library(tarnwick_web_sdl2_mixer libSDL2_mixer.a)
tarnwick_web_library(tarnwick_web_freetype libfreetype.a)
add_library(PkgConfig::SDL2_EXTRA INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2_EXTRA PROPERTIES INTERFACE_LINK_LIBRARIES
  "tarnwick_web_sdl2_image;tarnwick_web_sdl2_ttf;tarnwick_web_freetype;tarnwick_web_sdl2_mixer;SDL2::SDL2")
# The browser's fetch() answers the HTTP requests (engine/net/HttpClientWeb.cpp): no curl.
add_library(CURL::libcurl INTERFACE IMPORTED)
