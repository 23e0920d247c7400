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
# wait and the end of a run. Asyncify instruments only the functions listed
# here, every one that can stand on the stack when either waits: main (the
# entry inlined in it), the entry's reads, the search's levels and reports,
# as a report waits inside the search, the key wait after a report (tik),
# the console's reads and its exit, the number reader's look ahead, the key
# reader and the keyboards (any class of ours named for keys), and the
# page's end. The page is built for size (-Oz, the web preset), which
# inlines less than -O3: the list names what stays out of line there. Left
# to itself Asyncify would count every indirect call (the output's sinks,
# the screens) as a way to a wait, and the page would weigh 5 KB more. A
# function that comes onto that path must be added, or the first wait
# through it stops the page with "null function" or "unreachable"
# (tests/web/page_test.py shows it); a pattern that no longer matches makes
# the link warn, which scripts/check-web.sh refuses. (ASYNCIFY_ADVISE=1 at a
# link without the list shows the path.)
set(velundra_asyncify_only
  "main"
  "velundra::page::*"
  "velundra::*Key*::*"
  "velundra::RunConsole::next_key*"
  "*thunk to velundra::RunConsole::next_key*"
  "velundra::RunConsole::getch*"
  "velundra::RunConsole::read_number*"
  "velundra::RunConsole::exit*"
  "velundra::EditedLineSource::next*"
  "velundra::NumberReader::peek*"
  "velundra::(anonymous namespace)::read_into*"
  "velundra::tik*"
  "velundra::PageSystem::end*"
  "*velundra::*report*"
  "velundra::(anonymous namespace)::level*"
)
list(JOIN velundra_asyncify_only "\n" asyncify_only)
file(WRITE ${CMAKE_BINARY_DIR}/asyncify_only.txt "${asyncify_only}\n")
target_link_options(velundra PRIVATE
  -sENVIRONMENT=web
  -sMODULARIZE=1
  -sEXPORT_NAME=VelundraProgram
  -sFILESYSTEM=0
  -sASYNCIFY=1
  "SHELL:-s ASYNCIFY_IMPORTS=[\"velundra_page_wait_keys\",\"velundra_page_end\"]"
  -sASYNCIFY_ONLY=@${CMAKE_BINARY_DIR}/asyncify_only.txt
  -sASYNCIFY_STACK_SIZE=16384
  "SHELL:-s EXPORTED_FUNCTIONS=[\"_main\"]"
  --js-library ${web_dir}/page_bridge.js
)
set_property(TARGET velundra APPEND PROPERTY LINK_DEPENDS ${web_dir}/page_bridge.js
  ${CMAKE_BINARY_DIR}/asyncify_only.txt)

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
