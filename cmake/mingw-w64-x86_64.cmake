# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model: std::thread and friends work). Tests run under wine when it is
# installed: ctest starts every test program through it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELUNDRA_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER ${VELUNDRA_MINGW_PREFIX}-g++-posix)
set(CMAKE_C_COMPILER ${VELUNDRA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_RC_COMPILER ${VELUNDRA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VELUNDRA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program is linked whole: the C++ runtime and winpthread go inside, so
# it needs no DLL beyond Windows' own.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# wine with its own prefix in the build tree, quiet, without the .NET and HTML
# engines it would otherwise offer to install on the first start, and without
# its Wayland driver (wine 10), which writes an error on standard error when
# the environment names no XDG_RUNTIME_DIR.
find_program(VELUNDRA_WINE wine)
if(VELUNDRA_WINE)
  set(VELUNDRA_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      /usr/bin/env WINEPREFIX=${VELUNDRA_WINEPREFIX} WINEDEBUG=-all
      WINEDLLOVERRIDES=mscoree,mshtml,winewayland.drv= ${VELUNDRA_WINE})
endif()
