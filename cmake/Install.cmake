# Install rules and the Debian package; on Windows the zip.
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

find_program(VELUNDRA_GZIP gzip)

# The manual page, gzipped as Debian keeps them when gzip is at hand.
set(velundra_man_page ${PROJECT_SOURCE_DIR}/doc/velundra.6)
if(VELUNDRA_GZIP)
  set(man_copy ${PROJECT_BINARY_DIR}/doc/velundra.6)
  add_custom_command(
    OUTPUT ${man_copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${velundra_man_page} ${man_copy}
    # -n: no name or time stamp inside, so the same page gives the same bytes.
    COMMAND ${VELUNDRA_GZIP} -9 -n -f ${man_copy}
    DEPENDS ${velundra_man_page}
    COMMENT "Compressing the manual page"
    VERBATIM)
  add_custom_target(velundra_man_page ALL DEPENDS ${man_copy}.gz)
  install(FILES ${man_copy}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  install(FILES ${velundra_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

# The licence, in the machine-readable form Debian reads.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB in the build directory makes the Debian package. The
# maintainer is whoever builds it; without one CPack stops and asks for it.
set(VELUNDRA_MAINTAINER "" CACHE STRING "Maintainer of the Debian package: Name <address>")
set(VELUNDRA_DEBIAN_REVISION 1 CACHE STRING "Debian revision of the package's version")

# The package's changelog names its maintainer, so it is made only when one
# is set; gzipped without name or time stamp, as Debian ships it.
if(NOT VELUNDRA_MAINTAINER)
  message(STATUS "VELUNDRA_MAINTAINER is not set: cpack -G DEB asks for it")
endif()
if(VELUNDRA_MAINTAINER AND VELUNDRA_GZIP)
  set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog.Debian)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${changelog} @ONLY)
  add_custom_command(
    OUTPUT ${changelog}.gz
    COMMAND ${VELUNDRA_GZIP} -9 -n -c ${changelog} > ${changelog}.gz
    DEPENDS ${changelog}
    COMMENT "Compressing the Debian changelog")
  add_custom_target(velundra_debian_changelog ALL DEPENDS ${changelog}.gz)
  install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # What lintian is told to accept, each with its reason.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME velundra)
endif()

set(CPACK_PACKAGE_NAME velundra)
set(CPACK_PACKAGE_VENDOR "Velundra developers")
set(CPACK_PACKAGE_CONTACT ${VELUNDRA_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "six-number puzzle solver for the text terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "Velundra takes five digits from 1 to 9, one larger number from 25 to 100 and
a three-digit target, tries all 656,100 ways of combining the six numbers in
exactly five steps of sum, difference and product, and reports every
calculation that reaches the target, one line each, waiting for a key after
each report. Its texts are Turkish.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VELUNDRA_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VELUNDRA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links, found by dpkg-shlibdeps where it is
# installed (dpkg-dev); otherwise the C and C++ runtimes of Debian 12 on.
find_program(VELUNDRA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VELUNDRA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1")
endif()

include(CPack)
