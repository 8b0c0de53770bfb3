# cmake -DFOLDER=PAGE -DFILES=NAME,NAME,... -DTEMPLATE=service_worker.js -P web_app_worker.cmake:
# writes PAGE/service_worker.js from the template, with the page's files that FILES names and
# their SHA-256, and the build's name: the first 16 digits of the SHA-256 of that list. A build
# that changes any of them thus has a worker of its own, with a cache of its own; any other
# file of the folder is none of the worker's.
string(REPLACE "," ";" files "${FILES}")
list(SORT files)
set(listed "")
set(entries "")
foreach(file IN LISTS files)
  if(NOT EXISTS ${FOLDER}/${file} OR IS_DIRECTORY ${FOLDER}/${file})
    message(FATAL_ERROR "the page has no file ${file} in ${FOLDER}")
  endif()
  file(SHA256 ${FOLDER}/${file} digest)
  string(APPEND listed "${file} ${digest}\n")
  string(APPEND entries "\n  '${file}': '${digest}',")
endforeach()
string(SHA256 build "${listed}")
string(SUBSTRING ${build} 0 16 PLONKO_PAGE_BUILD)
set(PLONKO_PAGE_FILES "${entries}\n")
configure_file(${TEMPLATE} ${FOLDER}/service_worker.js @ONLY)
