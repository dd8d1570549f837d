# Install rules and the Debian package. The game is installed as <prefix>/games/tarnwick, as
# Debian does with games, and keeps its content in <prefix>/share/tarnwick, which the binary finds
# from its own location (../share/tarnwick).
include(GNUInstallDirs)

set(TARNWICK_APP_ID io.tarnwick.Islands)
set(TARNWICK_DIST ${CMAKE_SOURCE_DIR}/dist/linux)
set(TARNWICK_DEBIAN ${CMAKE_SOURCE_DIR}/dist/debian)
set(TARNWICK_GAMES_DIR games)
# The binary looks for its content in this folder beside its own games/ folder.
target_compile_definitions(tarnwick PRIVATE TARNWICK_DATA_DIR="${CMAKE_INSTALL_DATADIR}/tarnwick")

# The changelog and the metainfo list the releases; their newest must be this version, so a new
# version cannot be built without its entries.
file(STRINGS ${TARNWICK_DEBIAN}/changelog TARNWICK_CHANGELOG_HEAD LIMIT_COUNT 1)
string(REGEX MATCH "^tarnwick \\(([^)]*)\\)" TARNWICK_CHANGELOG_MATCH "${TARNWICK_CHANGELOG_HEAD}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "dist/debian/changelog starts with '${TARNWICK_CHANGELOG_HEAD}': its first "
    "entry must be version ${PROJECT_VERSION}, the project's")
endif()
file(READ ${TARNWICK_DIST}/${TARNWICK_APP_ID}.metainfo.xml TARNWICK_METAINFO)
string(REGEX MATCH "<release version=\"([^\"]*)\"" TARNWICK_RELEASE_MATCH "${TARNWICK_METAINFO}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "the first <release> of dist/linux/${TARNWICK_APP_ID}.metainfo.xml must be "
    "version ${PROJECT_VERSION}, the project's")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${TARNWICK_DEBIAN}/changelog ${TARNWICK_DIST}/${TARNWICK_APP_ID}.metainfo.xml)

# The manual page and the changelog are installed compressed, as Debian wants them: gzip -9n keeps
# no name nor time stamp, so the same source gives the same bytes.
set(TARNWICK_MAN_GZ ${CMAKE_BINARY_DIR}/dist/tarnwick.6.gz)
set(TARNWICK_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/dist/changelog.gz)
add_custom_command(OUTPUT ${TARNWICK_MAN_GZ} ${TARNWICK_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
  COMMAND gzip -9n -c ${TARNWICK_DIST}/tarnwick.6 > ${TARNWICK_MAN_GZ}
  COMMAND gzip -9n -c ${TARNWICK_DEBIAN}/changelog > ${TARNWICK_CHANGELOG_GZ}
  DEPENDS ${TARNWICK_DIST}/tarnwick.6 ${TARNWICK_DEBIAN}/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(tarnwick_docs ALL DEPENDS ${TARNWICK_MAN_GZ} ${TARNWICK_CHANGELOG_GZ})

# The menu icon: PNGs at the hicolor theme's sizes, rendered from our own SVG at build time.
add_executable(tarnwick_iconpng tools/iconpng.cpp)
target_link_libraries(tarnwick_iconpng PRIVATE SDL2::SDL2 PkgConfig::SDL2_EXTRA)
set(TARNWICK_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(TARNWICK_ICON_ARGS)
set(TARNWICK_ICON_PNGS)
foreach(size IN LISTS TARNWICK_ICON_SIZES)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${TARNWICK_APP_ID}.png)
  list(APPEND TARNWICK_ICON_ARGS ${size} ${png})
  list(APPEND TARNWICK_ICON_PNGS ${png})
endforeach()
set(TARNWICK_ICON_DIRS)
foreach(size IN LISTS TARNWICK_ICON_SIZES)
  list(APPEND TARNWICK_ICON_DIRS ${CMAKE_BINARY_DIR}/icons/${size}x${size})
endforeach()
add_custom_command(
  OUTPUT ${TARNWICK_ICON_PNGS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TARNWICK_ICON_DIRS}
  COMMAND tarnwick_iconpng ${TARNWICK_DIST}/${TARNWICK_APP_ID}.svg ${TARNWICK_ICON_ARGS}
  DEPENDS tarnwick_iconpng ${TARNWICK_DIST}/${TARNWICK_APP_ID}.svg
  COMMENT "Rendering the application icon")
add_custom_target(tarnwick_icons ALL DEPENDS ${TARNWICK_ICON_PNGS})

install(TARGETS tarnwick RUNTIME DESTINATION ${TARNWICK_GAMES_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnwick
  PATTERN "*.md" EXCLUDE)
install(FILES ${TARNWICK_DIST}/${TARNWICK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TARNWICK_DIST}/${TARNWICK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TARNWICK_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${TARNWICK_DEBIAN}/copyright ${TARNWICK_CHANGELOG_GZ}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarnwick)
install(FILES ${TARNWICK_DIST}/${TARNWICK_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS TARNWICK_ICON_SIZES)
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${TARNWICK_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The Debian package (`make package`): what `cmake --install` puts under /usr, its dependencies
# being the runtime libraries the binary links (found by dpkg-shlibdeps) and the font it draws with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tarnwick Islands team")
set(CPACK_PACKAGE_CONTACT "The Tarnwick Islands team <team@tarnwick.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual island game: gather, farm and open up small islands")
# Lines of the long description stay well within lintian's 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "A calm single-player island game in Chinese and English. Chop
trees and break stones, sell what you gather at the shop, and spend your
gold to open farms, pastures and new islands; drones plant, harvest and
bring the goods home.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time by path, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
include(CPack)

# The install and package tests install this build into a temporary prefix, build the package
# into a temporary folder, and run what they installed.
target_compile_definitions(tarnwick_e2e_tests PRIVATE
  TARNWICK_BUILD_DIR="${CMAKE_BINARY_DIR}" TARNWICK_CMAKE="${CMAKE_COMMAND}" TARNWICK_CPACK="${CMAKE_CPACK_COMMAND}")
add_dependencies(tarnwick_e2e_tests tarnwick_icons tarnwick_docs)
