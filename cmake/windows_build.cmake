# The Windows build: what every target compiles and links with, and the program's resources.
#
# The program runs alone: the C and C++ runtimes and the thread library are linked in, so that
# it needs no DLL beside the system's. It is a windowed program (no console opens for it). Its
# bytes depend on nothing but the sources: no link time stamp, no build folder's path.
include(ExternalProject)

if(CMAKE_BUILD_TYPE STREQUAL RelWithDebInfo OR CMAKE_BUILD_TYPE STREQUAL Debug)
  message(STATUS "The Windows build carries no debug information: build type ${CMAKE_BUILD_TYPE} is built as Release")
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
add_link_options(-static -Wl,--no-insert-timestamp -s)

# The icon painter, compiled by this machine's own compiler, paints the program's icon file.
set(plonko_host_painter_folder ${PROJECT_BINARY_DIR}/host_icon_painter)
ExternalProject_Add(plonko_host_icon_painter
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/icon_painter
  BINARY_DIR ${plonko_host_painter_folder}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${plonko_host_painter_folder} --target plonko_icon_painter
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${plonko_host_painter_folder}/plonko_icon_painter)

# plonko_add_windows_resources(TARGET): the icon (16, 32, 48 and 256 pixels), the version and
# the application manifest, compiled into the target.
function(plonko_add_windows_resources target)
  set(resources ${PROJECT_BINARY_DIR}/resources)
  set(icon ${resources}/plonko.ico)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${resources}
    COMMAND ${plonko_host_painter_folder}/plonko_icon_painter --ico ${icon} 16 32 48 256
    DEPENDS plonko_host_icon_painter ${plonko_host_painter_folder}/plonko_icon_painter
    COMMENT "Painting the program's icon"
    VERBATIM)
  set(PLONKO_RESOURCE_ICON ${icon})
  set(PLONKO_RESOURCE_MANIFEST ${PROJECT_SOURCE_DIR}/src/main/windows/plonko.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/src/main/windows/plonko.rc.in ${resources}/plonko.rc @ONLY)
  target_sources(${target} PRIVATE ${resources}/plonko.rc)
  set_source_files_properties(${resources}/plonko.rc PROPERTIES OBJECT_DEPENDS "${icon};${PLONKO_RESOURCE_MANIFEST}")
endfunction()
