# Tests of a cross build: GoogleTest built with the cross compiler, and every
# test program run through CMAKE_CROSSCOMPILING_EMULATOR (wine for Windows,
# scripts/run-under-qemu.sh for Linux on another processor).
include(${CMAKE_CURRENT_LIST_DIR}/GTestFromSource.cmake)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(FATAL_ERROR "Tests of a cross build need an emulator to run them"
                      " (wine for Windows, qemu-user for Linux)")
endif()

# The emulator's first start makes its prefix (wine: some seconds); the tests
# wait for it instead of racing to make it side by side. An existing prefix
# is left alone: wineboot can hang while another wine program runs in it.
if(DEFINED VELUNDRA_WINEPREFIX)
  string(JOIN " " wine_command ${CMAKE_CROSSCOMPILING_EMULATOR})
  add_test(NAME wine_prefix
           COMMAND sh -c "test -f '${VELUNDRA_WINEPREFIX}/system.reg' || ${wine_command} wineboot --init")
  set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP emulator TIMEOUT 300)
endif()

# One CTest test per test program: each start of the emulator costs a good
# part of a second, so the cases of a program run in one start.
function(velundra_cross_test name)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED emulator)
endfunction()
