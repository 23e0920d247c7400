# The hardening a Debian package is built with: the flags dpkg-buildflags
# gives with every hardening feature on (fortify, stack protector, format
# checks, relro, bindnow, and on Debian 13 stack clash and branch protection)
# and PIE. The build type keeps its optimisation
# level and debug information, so a hardened build runs as fast as the
# release build. Off by default; the package preset turns it on.
option(VELUNDRA_HARDENING "Build with the hardening flags of a Debian package" OFF)

if(VELUNDRA_HARDENING)
  find_program(VELUNDRA_DPKG_BUILDFLAGS dpkg-buildflags)
  set(velundra_hardening_compile "")
  set(velundra_hardening_link "")
  if(VELUNDRA_DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${VELUNDRA_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*)$")
      if(kind STREQUAL LDFLAGS)
        list(APPEND velundra_hardening_link ${flags})
      else()
        list(APPEND velundra_hardening_compile ${flags})
      endif()
    endforeach()
  else()
    # Without dpkg-dev: what dpkg-buildflags of Debian 12 gives.
    message(STATUS "dpkg-buildflags not found: Debian 12's hardening flags")
    set(velundra_hardening_compile -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat
                                   -Werror=format-security)
    set(velundra_hardening_link -Wl,-z,relro -Wl,-z,now)
  endif()
  # What Debian 13's dpkg-buildflags adds and Debian 12's does not (as
  # debian/rules adds it): stack clash protection and branch protection, where
  # the compiler has them for the target.
  include(CheckCXXCompilerFlag)
  if(NOT "-fstack-clash-protection" IN_LIST velundra_hardening_compile)
    check_cxx_compiler_flag(-fstack-clash-protection VELUNDRA_HAVE_STACK_CLASH_PROTECTION)
    if(VELUNDRA_HAVE_STACK_CLASH_PROTECTION)
      list(APPEND velundra_hardening_compile -fstack-clash-protection)
    endif()
  endif()
  if(NOT velundra_hardening_compile MATCHES "-fcf-protection|-mbranch-protection")
    check_cxx_compiler_flag(-fcf-protection VELUNDRA_HAVE_CF_PROTECTION)
    check_cxx_compiler_flag(-mbranch-protection=standard VELUNDRA_HAVE_BRANCH_PROTECTION)
    if(VELUNDRA_HAVE_CF_PROTECTION)
      list(APPEND velundra_hardening_compile -fcf-protection)
    elseif(VELUNDRA_HAVE_BRANCH_PROTECTION)
      list(APPEND velundra_hardening_compile -mbranch-protection=standard)
    endif()
  endif()
  string(JOIN " " shown ${velundra_hardening_compile} ${velundra_hardening_link})
  message(STATUS "Hardening: ${shown}")
  add_compile_options(${velundra_hardening_compile})
  add_link_options(${velundra_hardening_link})

  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
