# The web page: velundra.js and velundra.wasm linked with Emscripten, and the
# folder a static server serves, ${CMAKE_BINARY_DIR}/page: index.html, its
# script page.js, the service worker sw.js and the manifest that let it be
# installed and played offline, the icon, the program, the licences, and the
# terminal widget xterm.js (pinned in src/console/web/package.json and its
# lock file, installed with npm ci).
set(web_dir ${PROJECT_SOURCE_DIR}/src/console/web)

# The four-lane filter as WebAssembly SIMD; OFF gives the plain-code form.
option(VELUNDRA_WASM_SIMD "Build the search with WebAssembly SIMD (-msimd128)" ON)
if(VELUNDRA_WASM_SIMD)
  target_compile_options(velundra_engine PRIVATE -msimd128)
endif()

# Where the page's footer sends a reader for the source; empty: the footer
# names the licence only.
set(VELUNDRA_SOURCE_URL "" CACHE STRING "The address of the source that the page links to")

# The program waits for keys by Asyncify, and only two imports wait: a key
# wait and the end of a run. Asyncify instruments what may lie on a path from
# main to one of them (the search levels and the report among them, as a
# report waits inside the search), counting every indirect call as such a
# path; the filter's forms make no calls and are left alone.
# (ASYNCIFY_ADVISE=1 at the link lists what is instrumented.)
target_link_options(velundra PRIVATE
  -sENVIRONMENT=web
  -sMODULARIZE=1
  -sEXPORT_NAME=VelundraProgram
  -sFILESYSTEM=0
  -sASYNCIFY=1
  "SHELL:-s ASYNCIFY_IMPORTS=[\"velundra_page_wait_keys\",\"velundra_page_end\"]"
  -sASYNCIFY_STACK_SIZE=16384
  "SHELL:-s EXPORTED_FUNCTIONS=[\"_main\"]"
  --js-library ${web_dir}/page_bridge.js
)
set_property(TARGET velundra APPEND PROPERTY LINK_DEPENDS ${web_dir}/page_bridge.js)

# The search alone, timed by tests/web/page_test.py --bench; never in the page.
target_link_options(velundra_search_timing PRIVATE
  -sENVIRONMENT=web
  -sMODULARIZE=1
  -sEXPORT_NAME=VelundraSearchTiming
  -sFILESYSTEM=0
  "SHELL:-s EXPORTED_FUNCTIONS=[\"_velundra_search_no_solution\"]"
)

# The widget and the accessibility checker of the page's test, from the npm
# registry at build time only: the page loads nothing from the network.
find_program(VELUNDRA_NPM npm REQUIRED)
set(npm_dir ${CMAKE_BINARY_DIR}/npm)
set(xterm_dir ${npm_dir}/node_modules/@xterm/xterm)
set(axe_file ${npm_dir}/node_modules/axe-core/axe.min.js)
add_custom_command(
  OUTPUT ${xterm_dir}/lib/xterm.js ${xterm_dir}/css/xterm.css ${xterm_dir}/LICENSE ${axe_file}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${npm_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/package.json ${web_dir}/package-lock.json ${npm_dir}
  COMMAND ${VELUNDRA_NPM} ci --prefix ${npm_dir} --ignore-scripts --no-audit --no-fund --silent
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${web_dir}/package.json ${web_dir}/package-lock.json
  COMMENT "Installing the terminal widget and the page test's checker (npm ci)"
  VERBATIM)
add_custom_target(velundra_npm ALL DEPENDS ${axe_file})

if(VELUNDRA_SOURCE_URL)
  set(VELUNDRA_SOURCE_LINK "<a href=\"${VELUNDRA_SOURCE_URL}\">kaynak kodu</a> / <a href=\"${VELUNDRA_SOURCE_URL}\" lang=\"en\">source</a>,")
else()
  set(VELUNDRA_SOURCE_LINK "")
endif()
set(page_dir ${CMAKE_BINARY_DIR}/page)
configure_file(${web_dir}/index.html ${CMAKE_BINARY_DIR}/index.html @ONLY)
set(page_sources page.js sw.js velundra.webmanifest icon.svg)
list(TRANSFORM page_sources PREPEND ${web_dir}/ OUTPUT_VARIABLE page_source_paths)
set(page_files ${page_dir}/index.html ${page_dir}/velundra.js ${page_dir}/velundra.wasm
  ${page_dir}/xterm.js ${page_dir}/xterm.css ${page_dir}/xterm-LICENSE ${page_dir}/LICENSE.txt)
foreach(file ${page_sources})
  list(APPEND page_files ${page_dir}/${file})
endforeach()
add_custom_command(
  OUTPUT ${page_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${page_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/index.html ${page_source_paths} ${page_dir}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:velundra>
          $<TARGET_FILE_DIR:velundra>/velundra.wasm ${page_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${xterm_dir}/lib/xterm.js ${xterm_dir}/css/xterm.css ${page_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${xterm_dir}/LICENSE ${page_dir}/xterm-LICENSE
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${page_dir}/LICENSE.txt
  DEPENDS velundra ${CMAKE_BINARY_DIR}/index.html ${page_source_paths}
          ${xterm_dir}/lib/xterm.js ${xterm_dir}/css/xterm.css ${xterm_dir}/LICENSE
          ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Putting the page together in ${page_dir}"
  VERBATIM)
add_custom_target(velundra_page ALL DEPENDS ${page_files})
