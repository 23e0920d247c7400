# Tests of a cross build: GoogleTest built here with the cross compiler (the
# system's libraries are for the host), and every test program run through
# CMAKE_CROSSCOMPILING_EMULATOR (wine for Windows, qemu-aarch64 for arm64).
set(VELUNDRA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (Debian's googletest)")
if(NOT EXISTS ${VELUNDRA_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${VELUNDRA_GTEST_SOURCE} (apt-get install googletest)")
endif()
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(FATAL_ERROR "Tests of a cross build need an emulator to run them"
                      " (wine for Windows, qemu-user for arm64)")
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VELUNDRA_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Not our code: its warnings are not ours to fix. At -O1, as the tests' own
# code (tests/CMakeLists.txt): a third of -O3's compile time.
target_compile_options(gtest PRIVATE -w -O1)
target_compile_options(gtest_main PRIVATE -w -O1)

# The emulator's first start makes its prefix (wine: some seconds); the tests
# wait for it instead of racing to make it side by side. The prefix is seen to
# start a program, and made again once when it does not.
if(DEFINED VELUNDRA_WINEPREFIX)
  add_test(NAME wine_prefix
           COMMAND ${PROJECT_SOURCE_DIR}/cmake/make-wine-prefix.sh ${VELUNDRA_WINEPREFIX}
                   ${CMAKE_CROSSCOMPILING_EMULATOR})
  set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP emulator TIMEOUT 300)
endif()

# One CTest test per test program: each start of the emulator costs a good
# part of a second, so the cases of a program run in one start.
function(velundra_cross_test name)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED emulator)
endfunction()
