# The web page: velundra.js and velundra.wasm linked with Emscripten, and the
# folder a static server serves, ${CMAKE_BINARY_DIR}/page: velundra.html, its
# script page.js, the program, and the terminal widget xterm.js (pinned in
# src/console/web/package.json and its lock file, installed with npm ci).
set(web_dir ${PROJECT_SOURCE_DIR}/src/console/web)

# The four-lane filter as WebAssembly SIMD; OFF gives the plain-code form.
option(VELUNDRA_WASM_SIMD "Build the search with WebAssembly SIMD (-msimd128)" ON)
if(VELUNDRA_WASM_SIMD)
  target_compile_options(velundra_engine PRIVATE -msimd128)
endif()

# The program waits for keys by Asyncify, and only two imports wait: a key
# wait and the end of a run. Asyncify instruments what may lie on a path from
# main to one of them (the search levels and the report among them, as a
# report waits inside the search), counting every indirect call as such a
# path. The filter's forms make no calls and are left alone; the list takes
# out the decoder, which goes down its levels through tables of functions and
# never waits. (ASYNCIFY_ADVISE=1 at the link lists what is instrumented.)
set(velundra_asyncify_remove
  "*velundra::(anonymous namespace)::decode*"
)
list(JOIN velundra_asyncify_remove "\n" asyncify_remove)
file(WRITE ${CMAKE_BINARY_DIR}/asyncify_remove.txt "${asyncify_remove}\n")
target_link_options(velundra PRIVATE
  -sENVIRONMENT=web
  -sMODULARIZE=1
  -sEXPORT_NAME=VelundraProgram
  -sFILESYSTEM=0
  -sASYNCIFY=1
  "SHELL:-s ASYNCIFY_IMPORTS=[\"velundra_page_wait_keys\",\"velundra_page_end\"]"
  -sASYNCIFY_REMOVE=@${CMAKE_BINARY_DIR}/asyncify_remove.txt
  -sASYNCIFY_STACK_SIZE=16384
  "SHELL:-s EXPORTED_FUNCTIONS=[\"_main\",\"_velundra_search_no_solution\"]"
  --js-library ${web_dir}/page_system.js
)
set_property(TARGET velundra APPEND PROPERTY LINK_DEPENDS ${web_dir}/page_system.js)

# The widget, from the npm registry at build time only: the page loads
# nothing from the network.
find_program(VELUNDRA_NPM npm REQUIRED)
set(npm_dir ${CMAKE_BINARY_DIR}/npm)
set(xterm_dir ${npm_dir}/node_modules/@xterm/xterm)
add_custom_command(
  OUTPUT ${xterm_dir}/lib/xterm.js ${xterm_dir}/css/xterm.css ${xterm_dir}/LICENSE
  COMMAND ${CMAKE_COMMAND} -E make_directory ${npm_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/package.json ${web_dir}/package-lock.json ${npm_dir}
  COMMAND ${VELUNDRA_NPM} ci --prefix ${npm_dir} --ignore-scripts --no-audit --no-fund --silent
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${web_dir}/package.json ${web_dir}/package-lock.json
  COMMENT "Installing the terminal widget (npm ci)"
  VERBATIM)

set(page_dir ${CMAKE_BINARY_DIR}/page)
set(page_files
  ${page_dir}/velundra.html ${page_dir}/page.js ${page_dir}/velundra.js ${page_dir}/velundra.wasm
  ${page_dir}/xterm.js ${page_dir}/xterm.css ${page_dir}/xterm-LICENSE)
add_custom_command(
  OUTPUT ${page_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${page_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/velundra.html ${web_dir}/page.js ${page_dir}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:velundra>
          $<TARGET_FILE_DIR:velundra>/velundra.wasm ${page_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${xterm_dir}/lib/xterm.js ${xterm_dir}/css/xterm.css ${page_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${xterm_dir}/LICENSE ${page_dir}/xterm-LICENSE
  DEPENDS velundra ${web_dir}/velundra.html ${web_dir}/page.js
          ${xterm_dir}/lib/xterm.js ${xterm_dir}/css/xterm.css ${xterm_dir}/LICENSE
  COMMENT "Putting the page together in ${page_dir}"
  VERBATIM)
add_custom_target(velundra_page ALL DEPENDS ${page_files})
