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

include(${CMAKE_CURRENT_LIST_DIR}/web_app.cmake)

# plonko_add_web_page(TARGET SOURCES...): the program built from the sources as plonko.js and
# plonko.wasm in the folder page/ of the build, with the page, index.html, beside them: the
# whole static folder a web server needs.
function(plonko_add_web_page target)
  set(page_folder ${PROJECT_BINARY_DIR}/page)
  add_custom_command(
    OUTPUT ${page_folder}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${PLONKO_WEB_PAGE} ${page_folder}/index.html
    DEPENDS ${PLONKO_WEB_PAGE}
    COMMENT "Copying the web version's page"
    VERBATIM)
  add_executable(${target} ${ARGN} ${page_folder}/index.html)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME plonko SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${page_folder})
  target_link_options(${target} PRIVATE ${PLONKO_WEB_LINK_OPTIONS})
  # The browser's linker finds what an archive needs in any other, whatever their order.
  target_link_libraries(${target} PRIVATE
    plonko_main plonko_renderer plonko_game plonko_platform plonko_process plonko_warnings)
  plonko_add_web_app(${target} ${page_folder})  # its manifest, icons and worker
endfunction()
