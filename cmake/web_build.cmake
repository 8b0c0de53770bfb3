# The browser's build: what every target compiles with, and the page's target.
#
# The game's fatal errors travel as C++ exceptions to the entry routine, which the browser's
# build catches too. The program is small: the smallest code, the browser's own console for its
# output (no file system), a small allocator and a memory that holds the frame and little more.
add_compile_options(-fexceptions -Os)
add_link_options(-fexceptions)

set(PLONKO_WEB_LINK_OPTIONS
  -Os
  -sENVIRONMENT=web
  -sMALLOC=emmalloc
  -sFILESYSTEM=0
  -sTOTAL_STACK=65536
  -sINITIAL_MEMORY=2097152
  -sINCOMING_MODULE_JS_API=[print,printErr,onAbort])

# The tools that find the functions on the stack at the page's wait (wait_path/): Node.js, which
# emcc runs on too, and binaryen's wasm-dis, which comes with emscripten.
find_program(PLONKO_NODE NAMES nodejs node REQUIRED)
find_program(PLONKO_WASM_DIS NAMES wasm-dis REQUIRED)
set(PLONKO_WAIT_PATH_TOOL ${CMAKE_CURRENT_LIST_DIR}/wait_path/wait_path.mjs)
set(PLONKO_WAIT_PATH_TOOL_FILES ${PLONKO_WAIT_PATH_TOOL} ${CMAKE_CURRENT_LIST_DIR}/wait_path/program_calls.mjs)
include(${CMAKE_CURRENT_LIST_DIR}/web_app.cmake)

# plonko_add_web_page(TARGET SOURCES...): the program built from the sources as plonko.js and
# plonko.wasm in the folder page/ of the build, with the page, index.html, beside them: the
# whole static folder a web server needs.
#
# Asyncify instruments only the functions that can be on the stack at the page's wait (the web
# layer's PLONKO_WEB_WAIT): every other function runs as compiled, without Asyncify's checks
# around each call, which also halves the wasm. Which functions those are depends on the
# optimiser's inlining, so the build reads them from the program itself: a probe, the same
# program linked with its functions' names kept, gives the list (folder wait_path/ of the build,
# with the page's symbol map); the page is linked with that list, and then checked: a function
# on the wait's path that the page leaves as it was fails the build, instead of the page
# stopping at its first wait.
function(plonko_add_web_page target)
  set(page_folder ${PROJECT_BINARY_DIR}/page)
  set(wait_folder ${PROJECT_BINARY_DIR}/wait_path)
  set(wait_list ${wait_folder}/asyncify_only.txt)
  set(libraries plonko_main plonko_renderer plonko_game plonko_platform plonko_process plonko_warnings)
  add_custom_command(
    OUTPUT ${page_folder}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${PLONKO_WEB_PAGE} ${page_folder}/index.html
    DEPENDS ${PLONKO_WEB_PAGE}
    COMMENT "Copying the web version's page"
    VERBATIM)

  # The probe: Asyncify's own analysis, following direct calls only, instruments a few functions
  # of it. Asyncify runs after the optimiser and renames or removes no call, so what the list is
  # read from is the program as the page's own Asyncify pass will see it.
  add_executable(${target}_wait_probe ${ARGN})
  set_target_properties(${target}_wait_probe PROPERTIES OUTPUT_NAME probe SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${wait_folder})
  target_link_options(${target}_wait_probe PRIVATE ${PLONKO_WEB_LINK_OPTIONS} --profiling-funcs -sASYNCIFY_IGNORE_INDIRECT)
  target_link_libraries(${target}_wait_probe PRIVATE ${libraries})
  add_custom_command(
    OUTPUT ${wait_list}
    COMMAND ${PLONKO_NODE} ${PLONKO_WAIT_PATH_TOOL} list ${PLONKO_WASM_DIS} ${PLONKO_WEB_WAIT}
            ${wait_folder}/probe.wasm ${wait_list}
    DEPENDS ${target}_wait_probe ${PLONKO_WAIT_PATH_TOOL_FILES}
    COMMENT "Finding the functions on the stack at the page's wait"
    VERBATIM)
  add_custom_target(${target}_wait_path DEPENDS ${wait_list})

  add_executable(${target} ${ARGN} ${page_folder}/index.html)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME plonko SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${page_folder})
  target_link_options(${target} PRIVATE ${PLONKO_WEB_LINK_OPTIONS} -sASYNCIFY_ONLY=@${wait_list} --emit-symbol-map)
  # The browser's linker finds what an archive needs in any other, whatever their order.
  target_link_libraries(${target} PRIVATE ${libraries})
  add_dependencies(${target} ${target}_wait_path)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${wait_list} ${PLONKO_WAIT_PATH_TOOL_FILES})
  # A page that fails the check is removed, so that the next build links it again.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${PLONKO_NODE} ${PLONKO_WAIT_PATH_TOOL} check ${PLONKO_WASM_DIS} ${PLONKO_WEB_WAIT}
            ${page_folder}/plonko.wasm ${page_folder}/plonko.js.symbols ${page_folder}/plonko.js ${page_folder}/plonko.wasm
    COMMAND ${CMAKE_COMMAND} -E rename ${page_folder}/plonko.js.symbols ${wait_folder}/plonko.js.symbols
    COMMENT "Checking that the functions on the stack at the page's wait are all instrumented"
    VERBATIM)
  # The web app's files, once the page's are final (the worker lists them).
  plonko_add_web_app(${target} ${page_folder} index.html plonko.js plonko.wasm)  # its manifest, icons and worker
endfunction()
