find_program(PLONKO_ZIP NAMES zip REQUIRED)
find_program(PLONKO_TOUCH NAMES touch REQUIRED)

# The zip a Windows player unpacks: plonko.exe, README.txt and LICENSE.txt, as
# plonko-VERSION-windows-x86_64.zip at the top of the build folder. Its entries carry one fixed
# time (in UTC, whatever the builder's time zone), no other of the files' attributes (-X: no
# owner, no access time) and come in a fixed order, so that two builds give the same bytes. The text files have
# Windows' line ends, for Notepad of old.
set(PLONKO_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/plonko-${PROJECT_VERSION}-windows-x86_64.zip CACHE INTERNAL "The Windows zip")
set(plonko_zip_folder ${PROJECT_BINARY_DIR}/zip)
configure_file(${PROJECT_SOURCE_DIR}/src/main/windows/README.txt.in ${plonko_zip_folder}/README.txt @ONLY NEWLINE_STYLE CRLF)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE plonko_licence)
file(CONFIGURE OUTPUT ${plonko_zip_folder}/LICENSE.txt CONTENT "${plonko_licence}" NEWLINE_STYLE CRLF)
add_custom_command(
  OUTPUT ${PLONKO_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:plonko> ${plonko_zip_folder}/plonko.exe
  COMMAND ${CMAKE_COMMAND} -E rm -f ${PLONKO_WINDOWS_ZIP}
  COMMAND ${PLONKO_TOUCH} -d 2026-01-01T00:00:00Z ${plonko_zip_folder}/plonko.exe ${plonko_zip_folder}/README.txt
          ${plonko_zip_folder}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E chdir ${plonko_zip_folder} ${CMAKE_COMMAND} -E env TZ=UTC
          ${PLONKO_ZIP} -q -X -D -9 ${PLONKO_WINDOWS_ZIP} plonko.exe README.txt LICENSE.txt
  DEPENDS plonko ${plonko_zip_folder}/README.txt ${plonko_zip_folder}/LICENSE.txt
  COMMENT "Packing the Windows zip"
  VERBATIM)
add_custom_target(plonko_windows_zip ALL DEPENDS ${PLONKO_WINDOWS_ZIP})
