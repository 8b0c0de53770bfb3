# What makes the page folder a web app that installs and plays with no network: the manifest,
# the icons (painted by the icon painter, built for this machine beside the browser's build),
# and the worker that keeps the folder's files, named by their content.
include(ExternalProject)

set(PLONKO_WEB_APP_SOURCES ${PROJECT_SOURCE_DIR}/src/platform/web)
set(PLONKO_WEB_ICON_SIZES 192 512)

# The icon painter as the desktop's build has it, compiled by this machine's own compiler.
set(plonko_host_painter_folder ${PROJECT_BINARY_DIR}/host_icon_painter)
ExternalProject_Add(plonko_host_icon_painter
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/icon_painter
  BINARY_DIR ${plonko_host_painter_folder}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${plonko_host_painter_folder} --target plonko_icon_painter
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${plonko_host_painter_folder}/plonko_icon_painter)

# plonko_add_web_app(TARGET FOLDER FILES...): the manifest and the icons into the page folder with
# the target, and, each time the target is linked, the worker with the names and SHA-256 of the
# page's files (the FILES that the target makes there, then the manifest and the icons; the
# target links again whenever one of them changes). Whatever else lies in the folder is not
# the page's, and no worker keeps it.
function(plonko_add_web_app target page_folder)
  set(page_files ${ARGN} plonko.webmanifest)
  set(painted ${CMAKE_CURRENT_BINARY_DIR}/painted_icons)
  set(painted_files)
  set(icon_files)
  foreach(size IN LISTS PLONKO_WEB_ICON_SIZES)
    list(APPEND painted_files ${painted}/${size}x${size}/apps/plonko.png)
    list(APPEND icon_files ${page_folder}/icon-${size}.png)
    list(APPEND page_files icon-${size}.png)
  endforeach()
  list(JOIN page_files "," listed_files)
  add_custom_command(
    OUTPUT ${painted_files}
    COMMAND ${plonko_host_painter_folder}/plonko_icon_painter ${painted} ${PLONKO_WEB_ICON_SIZES}
    DEPENDS plonko_host_icon_painter ${plonko_host_painter_folder}/plonko_icon_painter
    COMMENT "Painting the web app's icons"
    VERBATIM)
  set(copies)
  foreach(size IN LISTS PLONKO_WEB_ICON_SIZES)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy ${painted}/${size}x${size}/apps/plonko.png ${page_folder}/icon-${size}.png)
  endforeach()
  add_custom_command(
    OUTPUT ${icon_files} ${page_folder}/plonko.webmanifest
    ${copies}
    COMMAND ${CMAKE_COMMAND} -E copy ${PLONKO_WEB_APP_SOURCES}/plonko.webmanifest ${page_folder}/plonko.webmanifest
    DEPENDS ${painted_files} ${PLONKO_WEB_APP_SOURCES}/plonko.webmanifest
    COMMENT "Copying the web app's manifest and icons"
    VERBATIM)
  target_sources(${target} PRIVATE ${icon_files} ${page_folder}/plonko.webmanifest)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${page_folder}/index.html ${page_folder}/plonko.webmanifest ${icon_files} ${PLONKO_WEB_APP_SOURCES}/service_worker.js)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${page_folder} -DFILES=${listed_files}
            -DTEMPLATE=${PLONKO_WEB_APP_SOURCES}/service_worker.js -P ${PROJECT_SOURCE_DIR}/cmake/web_app_worker.cmake
    BYPRODUCTS ${page_folder}/service_worker.js
    COMMENT "Naming the web app's worker by the page's content"
    VERBATIM)
  # The text among them, the worker too, compressed beside the originals (the icons are already).
  set(compressed ${page_files} service_worker.js)
  list(FILTER compressed EXCLUDE REGEX "[.]png$")
  set(compressed_outputs)
  foreach(file IN LISTS compressed)
    list(APPEND compressed_outputs ${page_folder}/${file}.gz ${page_folder}/${file}.br)
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${PLONKO_NODE} ${PROJECT_SOURCE_DIR}/cmake/compress_page.mjs ${page_folder} ${compressed}
    BYPRODUCTS ${compressed_outputs}
    COMMENT "Compressing the page's files for the hosts that serve them so"
    VERBATIM)
endfunction()
