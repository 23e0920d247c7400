# How the program links its runtime.
#
# The C++ runtime, libstdc++ and libgcc, is linked statically where the
# toolchain can: loaded as a shared library it costs the dynamic loader 1.7 M
# instructions of relocations and symbol lookups at every start, more than
# the whole search. The Debian package does so too (debian/rules, with
# Built-Using naming the compiler's sources). Sanitizer builds keep the
# shared runtime, which their own runtimes expect.
#
# A native Linux build without the hardening of a package also links the C
# library statically (VELUNDRA_STATIC_LINK): no dynamic loader at all, 0.12 M
# instructions less at start-up and half the memory. glibc's iconv then loads
# the modules of the single-byte charsets (ISO-8859-9, IBM857, ...) from the
# system at run time, which works where the program was built (the same
# glibc): the release build is a program of this machine. A package, a cross
# build (whose tests preload a library under qemu-user) and other systems
# link the C library as the system does.
option(VELUNDRA_STATIC_RUNTIME "Link libstdc++ and libgcc into the program" ON)
set(velundra_static_link_default OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING AND NOT VELUNDRA_HARDENING
   AND NOT VELUNDRA_SANITIZE AND NOT VELUNDRA_FUZZ)
  set(velundra_static_link_default ON)
endif()
option(VELUNDRA_STATIC_LINK "Link the program statically, the C library too"
       ${velundra_static_link_default})
include(CheckLinkerFlag)
check_linker_flag(CXX "-static-libstdc++" VELUNDRA_HAVE_STATIC_LIBSTDCXX)
check_linker_flag(CXX "-static-libgcc" VELUNDRA_HAVE_STATIC_LIBGCC)
check_linker_flag(CXX "-static" VELUNDRA_HAVE_STATIC)

function(velundra_static_runtime target)
  if(VELUNDRA_SANITIZE OR NOT VELUNDRA_STATIC_RUNTIME)
    return()
  endif()
  if(VELUNDRA_STATIC_LINK AND VELUNDRA_HAVE_STATIC)
    target_link_options(${target} PRIVATE -static)
    return()
  endif()
  if(VELUNDRA_HAVE_STATIC_LIBSTDCXX)
    target_link_options(${target} PRIVATE -static-libstdc++)
  endif()
  if(VELUNDRA_HAVE_STATIC_LIBGCC)
    target_link_options(${target} PRIVATE -static-libgcc)
  endif()
endfunction()
