# Install rules and the Debian package. The installed game keeps its content in
# <prefix>/share/tarnwick, which the binary finds from its own location (../share/tarnwick).
include(GNUInstallDirs)

set(TARNWICK_APP_ID io.tarnwick.Islands)
set(TARNWICK_DIST ${CMAKE_SOURCE_DIR}/dist/linux)
# The binary looks for its content in this folder beside its own bin/ folder.
target_compile_definitions(tarnwick PRIVATE TARNWICK_DATA_DIR="${CMAKE_INSTALL_DATADIR}/tarnwick")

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

install(TARGETS tarnwick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnwick
  PATTERN "*.md" EXCLUDE)
install(FILES ${TARNWICK_DIST}/${TARNWICK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TARNWICK_DIST}/${TARNWICK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TARNWICK_DIST}/tarnwick.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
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
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_VENDOR "The Tarnwick Islands team")
set(CPACK_PACKAGE_CONTACT "The Tarnwick Islands team <team@tarnwick.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual island game: gather, farm and open up small islands")
set(CPACK_PACKAGE_DESCRIPTION "A calm single-player island game in Chinese and English. Chop trees and
break stones, sell what you gather at the shop, and spend your gold to open farms,
pastures and new islands; drones plant, harvest and bring the goods home.")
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
add_dependencies(tarnwick_e2e_tests tarnwick_icons)
