# The command line's texts in the user's language: gettext from the C
# library (glibc) or libintl, the catalogues of po/ compiled by msgfmt into
# build/locale/<lang>/LC_MESSAGES/velundra.mo (VELUNDRA_LOCALEDIR=build/locale
# runs the build's program with them) and installed where Debian keeps them,
# <prefix>/share/locale. Windows and the web page keep English (the page's
# C library's gettext crashed the page on its first translated message).
include(GNUInstallDirs)

set(velundra_nls_default ON)
if(WIN32 OR EMSCRIPTEN)
  set(velundra_nls_default OFF)
endif()
option(VELUNDRA_NLS "Translate the help and the messages with gettext" ${velundra_nls_default})

if(VELUNDRA_NLS)
  find_package(Intl)
  find_package(Gettext)
  if(NOT Intl_FOUND OR NOT GETTEXT_MSGFMT_EXECUTABLE)
    message(STATUS "gettext or msgfmt not found (Debian: gettext): the texts stay in English")
    set(VELUNDRA_NLS OFF)
  endif()
endif()

# Every language that po/ has a catalogue for.
file(GLOB velundra_po_files ${PROJECT_SOURCE_DIR}/po/*.po)
set(VELUNDRA_LOCALE_BUILD_DIR ${PROJECT_BINARY_DIR}/locale)

if(VELUNDRA_NLS AND TARGET velundra_dialogue)
  target_compile_definitions(velundra_dialogue PRIVATE VELUNDRA_NLS
    VELUNDRA_LOCALEDIR="${CMAKE_INSTALL_FULL_LOCALEDIR}")
  target_link_libraries(velundra_dialogue PRIVATE Intl::Intl)

  set(velundra_mo_files "")
  foreach(po ${velundra_po_files})
    get_filename_component(lang ${po} NAME_WE)
    set(mo ${VELUNDRA_LOCALE_BUILD_DIR}/${lang}/LC_MESSAGES/velundra.mo)
    add_custom_command(
      OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${VELUNDRA_LOCALE_BUILD_DIR}/${lang}/LC_MESSAGES
      COMMAND ${GETTEXT_MSGFMT_EXECUTABLE} --check -o ${mo} ${po}
      DEPENDS ${po}
      COMMENT "Compiling the ${lang} messages"
      VERBATIM)
    list(APPEND velundra_mo_files ${mo})
    install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
  endforeach()
  add_custom_target(velundra_translations ALL DEPENDS ${velundra_mo_files})
endif()

# po/velundra.pot from the sources: cmake --build BUILD --target velundra_pot.
find_program(VELUNDRA_XGETTEXT xgettext)
if(VELUNDRA_XGETTEXT)
  add_custom_target(velundra_pot
    COMMAND ${VELUNDRA_XGETTEXT} --language=C++ --keyword=translate --from-code=UTF-8
            --omit-header --no-location -o po/velundra.pot src/dialogue/command_line.cc
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Extracting po/velundra.pot"
    VERBATIM)
endif()
