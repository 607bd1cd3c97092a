# SPDX-License-Identifier: GPL-3.0-or-later
# Installing (make install PREFIX=..., cmake --install BUILD --prefix ...,
# and the Debian package of debian/, which installs the same way): the three
# programs, the editor's desktop entry, icons, MIME type and AppStream
# metainfo, the bash completion of tarvik-cli and the man pages.
include(GNUInstallDirs)

set(TARVIK_METAINFO_ID io.github.tarvik_editor.tarvik_editor)
# The date of the man pages: SOURCE_DATE_EPOCH when the builder sets it,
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
  set(_all_pages)
  # The English pages, and the German and French ones (doc/de, doc/fr) in
  # man/de/man1 and man/fr/man1, where man(1) finds them for those languages.
  foreach(_lang "" de fr)
    set(_man_pages)
    if(_lang)
      set(_sub ${_lang}/)
    else()
      set(_sub "")
    endif()
    foreach(_page tarvik-editor tarvik-cli tarvik-sample)
      set(_source ${PROJECT_SOURCE_DIR}/doc/${_sub}${_page}.1.scd)
      set(_page_gz ${PROJECT_BINARY_DIR}/man/${_sub}${_page}.1.gz)
      add_custom_command(
        OUTPUT ${PROJECT_BINARY_DIR}/man/${_sub}${_page}.1 ${_page_gz}
        COMMAND ${CMAKE_COMMAND} -DSCDOC=${SCDOC_EXECUTABLE} -DSOURCE=${_source}
                -DROFF=${PROJECT_BINARY_DIR}/man/${_sub}${_page}.1 -DEPOCH=${TARVIK_DATE_EPOCH}
                -P ${PROJECT_SOURCE_DIR}/cmake/ScdocToMan.cmake
        DEPENDS ${_source} ${PROJECT_SOURCE_DIR}/cmake/ScdocToMan.cmake
        COMMENT "Man page ${_sub}${_page}(1)"
        VERBATIM)
      list(APPEND _man_pages ${_page_gz})
    endforeach()
    install(FILES ${_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/${_sub}man1)
    list(APPEND _all_pages ${_man_pages})
  endforeach()
  add_custom_target(man-pages ALL DEPENDS ${_all_pages})
else()
  message(WARNING "scdoc was not found: the man pages are not built (scripts/install-deps installs it)")
endif()
