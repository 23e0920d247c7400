# The Windows zip (cpack -G ZIP in the build directory): velundra.exe, the
# README and the licence, side by side in one folder.
install(TARGETS velundra RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
file(GLOB velundra_licence LIST_DIRECTORIES false
     ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/LICENSE.* ${PROJECT_SOURCE_DIR}/COPYING)
if(velundra_licence)
  install(FILES ${velundra_licence} DESTINATION .)
else()
  message(STATUS "No LICENSE in the source tree: the zip goes without one")
endif()

set(CPACK_PACKAGE_NAME velundra)
set(CPACK_PACKAGE_VENDOR "Velundra developers")
set(CPACK_PACKAGE_FILE_NAME velundra-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP)
include(CPack)
