# Cross-compiling for Linux on another processor with Debian's cross
# toolchain for VELUNDRA_CROSS_TRIPLET (set by the toolchain file that
# includes this one). Tests run under qemu-user when it is installed: ctest
# starts every test program through scripts/run-under-qemu.sh, with the
# target's libraries from the cross toolchain's own tree (no binfmt
# registration, no system packages of the architecture). That tree's C
# library has no iconv modules: the tests of the single-byte charsets skip.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_CXX_COMPILER ${VELUNDRA_CROSS_TRIPLET}-g++)
set(CMAKE_C_COMPILER ${VELUNDRA_CROSS_TRIPLET}-gcc)

set(CMAKE_FIND_ROOT_PATH /usr/${VELUNDRA_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

string(REGEX REPLACE "-.*" "" velundra_cross_cpu ${VELUNDRA_CROSS_TRIPLET})
find_program(VELUNDRA_QEMU qemu-${velundra_cross_cpu})
if(VELUNDRA_QEMU)
  cmake_path(ABSOLUTE_PATH CMAKE_CURRENT_LIST_DIR NORMALIZE OUTPUT_VARIABLE velundra_cmake_dir)
  cmake_path(GET velundra_cmake_dir PARENT_PATH velundra_source_dir)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${velundra_source_dir}/scripts/run-under-qemu.sh
    ${VELUNDRA_CROSS_TRIPLET})
endif()
