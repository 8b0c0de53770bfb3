# cmake -DFOLDER=PAGE -DTEMPLATE=service_worker.js -P web_app_worker.cmake: writes
# PAGE/service_worker.js from the template, with every other file of the page folder and its
# SHA-256, and the build's name: the first 16 digits of the SHA-256 of that list. A build that
# changes any file of the folder thus has a worker of its own, with a cache of its own.
file(GLOB files RELATIVE ${FOLDER} ${FOLDER}/*)
list(REMOVE_ITEM files service_worker.js)
list(SORT files)
set(listed "")
set(entries "")
foreach(file IN LISTS files)
  if(IS_DIRECTORY ${FOLDER}/${file})
    continue()
  endif()
  file(SHA256 ${FOLDER}/${file} digest)
  string(APPEND listed "${file} ${digest}\n")
  string(APPEND entries "\n  '${file}': '${digest}',")
endforeach()
string(SHA256 build "${listed}")
string(SUBSTRING ${build} 0 16 PLONKO_PAGE_BUILD)
set(PLONKO_PAGE_FILES "${entries}\n")
configure_file(${TEMPLATE} ${FOLDER}/service_worker.js @ONLY)
