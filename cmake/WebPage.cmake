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
# wait and the end of a run. Asyncify itself finds every function that can
# stand on the stack while one waits, counting every indirect call as a way
# to a wait: a new function, a rename or what -Oz inlines needs no list. The
# remove-list below names the functions whose indirect calls never reach a
# wait (the output's sinks and screens, the console's clock and counters, the
# C and C++ runtime's own hooks, the JavaScript side's calls into the table);
# Asyncify leaves them as they are, which keeps the program nearly 7 KB
# gzipped lighter. After the link scripts/check-asyncify.py reads the calls
# in the program and fails the build, naming the function and its path to
# the wait, where a function that can wait was left as it is (a name here
# that takes in a function with a direct call to a wait) or where a name here
# matches no function any more (the link warns too, which
# scripts/check-web.sh refuses).
set(velundra_waiting_imports velundra_page_wait_keys velundra_page_end)
set(velundra_asyncify_remove
  "velundra::OutputBuffer::*"
  "velundra::RunConsole::write*"
  "velundra::TerminalFrame::*"
  "velundra::Ecma48Output::*"
  "velundra::RunConsole::delay*"
  "velundra::RunConsole::clock_seconds()"
  "velundra::RunConsole::lines_fetched()*"
  "velundra::RunConsole::redraw_hook*"
  "velundra::(anonymous namespace)::write_on_row*"
  "operator new*"
  "__cxxabiv1::*"
  "fflush"
  "__fwritex"
  "__overflow"
)
# Emscripten 3.1.6 (Debian 12) allocates through libc++'s __libcpp_allocate
# and calls the table from JavaScript through dynCall_*; 3.1.69 (Debian 13)
# has neither, and a name that matches nothing fails the check.
if(EMSCRIPTEN_VERSION VERSION_LESS 3.1.69)
  list(APPEND velundra_asyncify_remove "std::__2::__libcpp_allocate*" "*dynCall_*")
endif()
list(JOIN velundra_asyncify_remove "\n" asyncify_remove)
file(WRITE ${CMAKE_BINARY_DIR}/asyncify_remove.txt "${asyncify_remove}\n")
list(JOIN velundra_waiting_imports "\",\"" asyncify_imports)
target_link_options(velundra PRIVATE
  -sENVIRONMENT=web
  -sMODULARIZE=1
  -sEXPORT_NAME=VelundraProgram
  -sFILESYSTEM=0
  # The program allocates a few times a run: the small allocator, 3.6 KB
  # less gzipped than dlmalloc.
  -sMALLOC=emmalloc
  -sASYNCIFY=1
  "SHELL:-s ASYNCIFY_IMPORTS=[\"${asyncify_imports}\"]"
  -sASYNCIFY_REMOVE=@${CMAKE_BINARY_DIR}/asyncify_remove.txt
  -sASYNCIFY_STACK_SIZE=16384
  "SHELL:-s EXPORTED_FUNCTIONS=[\"_main\"]"
  --js-library ${web_dir}/page_bridge.js
  # velundra.js.symbols, the functions' names for the check; never in the page.
  --emit-symbol-map
)
set_property(TARGET velundra APPEND PROPERTY LINK_DEPENDS ${web_dir}/page_bridge.js
  ${CMAKE_BINARY_DIR}/asyncify_remove.txt)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(TARGET velundra POST_BUILD
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check-asyncify.py
          $<TARGET_FILE_DIR:velundra>/velundra.wasm $<TARGET_FILE:velundra>.symbols
          ${CMAKE_BINARY_DIR}/asyncify_remove.txt ${velundra_waiting_imports}
  COMMENT "Checking that Asyncify instruments every function that can wait"
  VERBATIM)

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
# Lighthouse, the lock file's optional part, is scripts/lighthouse.sh's alone.
find_program(VELUNDRA_NPM npm REQUIRED)
set(npm_dir ${CMAKE_BINARY_DIR}/npm)
set(xterm_dir ${npm_dir}/node_modules/@xterm/xterm)
set(axe_file ${npm_dir}/node_modules/axe-core/axe.min.js)
add_custom_command(
  OUTPUT ${xterm_dir}/lib/xterm.js ${xterm_dir}/css/xterm.css ${xterm_dir}/LICENSE ${axe_file}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${npm_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/package.json ${web_dir}/package-lock.json ${npm_dir}
  COMMAND ${VELUNDRA_NPM} ci --prefix ${npm_dir} --omit=optional --ignore-scripts --no-audit
          --no-fund --silent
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
# page.js, the program's script, the service worker and the widget's style
# go minified (esbuild, Debian's); the style goes into index.html, where it
# holds nothing up. The widget's script comes minified. The service worker
# is written last: it names every other file with its digest
# (cmake/PageRelease.cmake).
find_program(VELUNDRA_ESBUILD esbuild REQUIRED)
set(minify ${VELUNDRA_ESBUILD} --minify --log-level=warning)
set(page_sources velundra.webmanifest icon.svg)
list(TRANSFORM page_sources PREPEND ${web_dir}/ OUTPUT_VARIABLE page_source_paths)
# The release's files, as the service worker keeps them.
set(release_files index.html page.js velundra.js velundra.wasm xterm.js icon.svg
  velundra.webmanifest)
set(page_files ${page_dir}/index.html ${page_dir}/page.js ${page_dir}/velundra.js
  ${page_dir}/velundra.wasm ${page_dir}/xterm.js ${page_dir}/xterm-LICENSE ${page_dir}/LICENSE.txt
  ${page_dir}/velundra.webmanifest ${page_dir}/icon.svg ${page_dir}/sw.js)
add_custom_command(
  OUTPUT ${page_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${page_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${page_source_paths} ${page_dir}
  COMMAND ${minify} ${xterm_dir}/css/xterm.css --outfile=${CMAKE_BINARY_DIR}/xterm.min.css
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_BINARY_DIR}/index.html
          -DHREF=xterm.css -DSTYLE=${CMAKE_BINARY_DIR}/xterm.min.css -DOUTPUT=${page_dir}/index.html
          -P ${PROJECT_SOURCE_DIR}/cmake/InlineStyle.cmake
  COMMAND ${minify} ${web_dir}/page.js --outfile=${page_dir}/page.js
  COMMAND ${minify} $<TARGET_FILE:velundra> --outfile=${page_dir}/velundra.js
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:velundra>/velundra.wasm ${page_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${xterm_dir}/lib/xterm.js ${page_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${xterm_dir}/LICENSE ${page_dir}/xterm-LICENSE
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${page_dir}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${page_dir} "-DFILES=${release_files}"
          -DINPUT=${web_dir}/sw.js -DOUTPUT=${CMAKE_BINARY_DIR}/sw.js
          -P ${PROJECT_SOURCE_DIR}/cmake/PageRelease.cmake
  COMMAND ${minify} ${CMAKE_BINARY_DIR}/sw.js --outfile=${page_dir}/sw.js
  DEPENDS velundra ${CMAKE_BINARY_DIR}/index.html ${page_source_paths} ${web_dir}/page.js
          ${web_dir}/sw.js ${PROJECT_SOURCE_DIR}/cmake/InlineStyle.cmake
          ${PROJECT_SOURCE_DIR}/cmake/PageRelease.cmake
          ${xterm_dir}/lib/xterm.js ${xterm_dir}/css/xterm.css ${xterm_dir}/LICENSE
          ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Putting the page together in ${page_dir}"
  VERBATIM)
add_custom_target(velundra_page ALL DEPENDS ${page_files})
