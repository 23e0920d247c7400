# Warnings on for every target of ours; -Werror only where CI asks for it.
option(VELUNDRA_WERROR "Treat warnings as errors" OFF)
add_compile_options(-Wall -Wextra -Wpedantic)
if(VELUNDRA_WERROR)
  add_compile_options(-Werror)
endif()
