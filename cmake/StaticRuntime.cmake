# The program links the C++ runtime statically where the toolchain can: a
# dynamically loaded libstdc++ costs over a million instructions of symbol
# lookups at every start, more than the whole search. Sanitizer builds keep
# the shared runtime, which their own runtimes expect, and so does the
# Debian package (VELUNDRA_STATIC_RUNTIME=OFF), linked as Debian links C++.
option(VELUNDRA_STATIC_RUNTIME "Link libstdc++ and libgcc into the program" ON)
include(CheckLinkerFlag)
check_linker_flag(CXX "-static-libstdc++" VELUNDRA_HAVE_STATIC_LIBSTDCXX)
check_linker_flag(CXX "-static-libgcc" VELUNDRA_HAVE_STATIC_LIBGCC)

function(velundra_static_runtime target)
  if(VELUNDRA_SANITIZE OR NOT VELUNDRA_STATIC_RUNTIME)
    return()
  endif()
  if(VELUNDRA_HAVE_STATIC_LIBSTDCXX)
    target_link_options(${target} PRIVATE -static-libstdc++)
  endif()
  if(VELUNDRA_HAVE_STATIC_LIBGCC)
    target_link_options(${target} PRIVATE -static-libgcc)
  endif()
endfunction()
