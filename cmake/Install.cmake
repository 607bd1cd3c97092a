# Installing (make install PREFIX=..., or cmake --install BUILD --prefix ...)
# and the Debian package (make package, CPack's DEB generator): the three
# programs, the editor's desktop entry, icons, MIME type and AppStream
# metainfo, the bash completion of tarvik-cli, the man pages, and the
# copyright file and changelog that a Debian package carries.
include(GNUInstallDirs)

set(TARVIK_METAINFO_ID io.github.tarvik_editor.TarvikEditor)
# Debian's documentation folder is named after the package, not the project.
set(TARVIK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tarvik-editor)

# One date for everything dated in what is installed (man pages, changelog,
# the release in the metainfo): SOURCE_DATE_EPOCH when the builder sets it,
# else the time of the last commit, so that two builds of one commit give the
# same files.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(TARVIK_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE TARVIK_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
  endif()
endif()
if(NOT TARVIK_DATE_EPOCH MATCHES "^[0-9]+$")
  string(TIMESTAMP TARVIK_DATE_EPOCH "%s" UTC)
endif()
set(_tarvik_outer_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${TARVIK_DATE_EPOCH})
string(TIMESTAMP TARVIK_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP TARVIK_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${_tarvik_outer_epoch}")

set(TARVIK_PACKAGE_MAINTAINER "Tarvik Editor developers <tarvik-editor@example.org>"
    CACHE STRING "Maintainer field of the Debian package (Name <address>)")

# --- programs and desktop integration ---------------------------------------
install(TARGETS tarvik-editor tarvik-cli tarvik-sample RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/tarvik-editor.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(_size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icon/tarvik-${_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
          RENAME tarvik-editor.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/tarvik-editor-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME tarvik-editor.xml)
configure_file(${PROJECT_SOURCE_DIR}/resources/${TARVIK_METAINFO_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/install/${TARVIK_METAINFO_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/install/${TARVIK_METAINFO_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/completion/tarvik-cli.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME tarvik-cli)

# --- man pages: scdoc sources in doc/, roff made at build time, gzip -9n ----
find_program(SCDOC_EXECUTABLE scdoc)
if(SCDOC_EXECUTABLE)
  set(_man_pages)
  foreach(_page tarvik-editor tarvik-cli tarvik-sample)
    set(_source ${PROJECT_SOURCE_DIR}/doc/${_page}.1.scd)
    set(_page_gz ${PROJECT_BINARY_DIR}/man/${_page}.1.gz)
    add_custom_command(
      OUTPUT ${PROJECT_BINARY_DIR}/man/${_page}.1 ${_page_gz}
      COMMAND ${CMAKE_COMMAND} -DSCDOC=${SCDOC_EXECUTABLE} -DSOURCE=${_source}
              -DROFF=${PROJECT_BINARY_DIR}/man/${_page}.1 -DEPOCH=${TARVIK_DATE_EPOCH}
              -P ${PROJECT_SOURCE_DIR}/cmake/ScdocToMan.cmake
      DEPENDS ${_source} ${PROJECT_SOURCE_DIR}/cmake/ScdocToMan.cmake
      COMMENT "Man page ${_page}(1)"
      VERBATIM)
    list(APPEND _man_pages ${_page_gz})
  endforeach()
  add_custom_target(man-pages ALL DEPENDS ${_man_pages})
  install(FILES ${_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "scdoc was not found: the man pages are not built (scripts/install-deps installs it)")
endif()

# --- what a Debian package carries in its documentation folder --------------
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/changelog.in
               ${PROJECT_BINARY_DIR}/install/changelog @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/install/changelog.gz
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_BINARY_DIR}/install/changelog
          -DOUT=${PROJECT_BINARY_DIR}/install/changelog.gz -P ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
  DEPENDS ${PROJECT_BINARY_DIR}/install/changelog ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
  COMMENT "changelog.gz"
  VERBATIM)
add_custom_target(package-changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/install/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright
              ${PROJECT_BINARY_DIR}/install/changelog.gz
        DESTINATION ${TARVIK_DOC_DIR})

# --- the Debian package (cpack -G DEB in the build folder; make package) ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvik-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TARVIK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VENDOR "The Tarvik Editor developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the saved games of Tarvik")
set(CPACK_PACKAGE_DESCRIPTION
"Tarvik Editor opens a saved game of Tarvik, a Second World War strategy
game, shows the units of both sides and changes their strength, experience,
entrenchment, fuel, ammunition, position, moved flag, class and transport,
and each side's prestige. Every save first makes a backup beside the saved
game.

The package holds the editor, tarvik-cli to show and change saved games
from scripts with the same rules, and tarvik-sample, which writes made-up
game files for trying both.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# utils rather than games: lintian keeps games for packages with programs in
# /usr/games, and this one installs tools beside the game, not a game.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVIK_PACKAGE_MAINTAINER}")
# Depends is worked out by dpkg-shlibdeps from the libraries the programs
# actually link (Qt, the C++ run time).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
