# GoogleTest built here, with this build's compiler and C++ standard library,
# from Debian's googletest sources: for a cross build (the system's GoogleTest
# is for the host) and for a build against libc++ (the system's is built for
# libstdc++, whose names a libc++ program cannot link to).
set(VELUNDRA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (Debian's googletest)")
if(NOT EXISTS ${VELUNDRA_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${VELUNDRA_GTEST_SOURCE} (apt-get install googletest)")
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VELUNDRA_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Not our code: its warnings are not ours to fix. Optimised a little only:
# no test measures it, and at -O3 it takes twice as long to compile.
target_compile_options(gtest PRIVATE -w -O1)
target_compile_options(gtest_main PRIVATE -w -O1)
