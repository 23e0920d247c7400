# Cross-compiling for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu.
# Tests run under qemu-user when it is installed: ctest starts every test
# program through qemu-aarch64, with the target's libraries from the cross
# toolchain's own tree (no binfmt registration, no arm64 system packages).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(VELUNDRA_CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER ${VELUNDRA_CROSS_TRIPLET}-g++)
set(CMAKE_C_COMPILER ${VELUNDRA_CROSS_TRIPLET}-gcc)

set(VELUNDRA_CROSS_ROOT /usr/${VELUNDRA_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH ${VELUNDRA_CROSS_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(VELUNDRA_QEMU qemu-aarch64)
if(VELUNDRA_QEMU)
  # The cross tree's own libraries first: where the machine also has arm64
  # packages (multiarch, for a cross-built .deb), the loader of the cross
  # tree would otherwise take the C library of /lib/aarch64-linux-gnu, a
  # build of another version, and programs that fork hang.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELUNDRA_QEMU} -L ${VELUNDRA_CROSS_ROOT}
    -E LD_LIBRARY_PATH=${VELUNDRA_CROSS_ROOT}/lib)
endif()
