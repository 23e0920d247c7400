# Install rules: the program, its manual page, its message catalogues
# (Translations.cmake) and, unless a package ships its own copyright file,
# the licence. The Debian package is built from debian/ with
# dpkg-buildpackage; on Windows CPack makes the zip.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/InstallWindows.cmake)
  return()
endif()

include(GNUInstallDirs)

# A game goes to games/ beside bin/: /usr/games in the package,
# /usr/local/games by default.
set(VELUNDRA_INSTALL_GAMESDIR games CACHE STRING "Where the program is installed, below the prefix")
if(TARGET velundra)
  install(TARGETS velundra RUNTIME DESTINATION ${VELUNDRA_INSTALL_GAMESDIR})
endif()

# The manual page names the version of this build.
string(TIMESTAMP velundra_man_date "%Y-%m-%d" UTC)
set(velundra_man_page ${PROJECT_BINARY_DIR}/doc/velundra.6)
configure_file(${PROJECT_SOURCE_DIR}/doc/velundra.6.in ${velundra_man_page} @ONLY)

# Gzipped as Debian keeps manual pages when gzip is at hand; -n: no name or
# time stamp inside, so that the same page gives the same bytes.
find_program(VELUNDRA_GZIP gzip)
if(VELUNDRA_GZIP)
  add_custom_command(
    OUTPUT ${velundra_man_page}.gz
    COMMAND ${VELUNDRA_GZIP} -9 -n -c ${velundra_man_page} > ${velundra_man_page}.gz
    DEPENDS ${velundra_man_page}
    COMMENT "Compressing the manual page")
  add_custom_target(velundra_man_page ALL DEPENDS ${velundra_man_page}.gz)
  install(FILES ${velundra_man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  install(FILES ${velundra_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

# A Debian package has debian/copyright instead.
option(VELUNDRA_INSTALL_LICENSE "Install LICENSE in the documentation folder" ON)
if(VELUNDRA_INSTALL_LICENSE)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
