# Build the game against a graphics library installed on the system instead of the project's SDL2
# layer: found through its CMake package or through pkg-config, its interface version 3.7 or newer.
#
# The release is told from the header: release 3.7 installs a CMake package and a raylib.pc that
# both say 3.5.0, and its raylib.h defines no RAYLIB_VERSION, a macro that releases carry from
# 4.0 on. A header with the macro says its release; one without it is older than 4.0, and it is
# 3.7 when it declares GetCurrentMonitor, one of the calls that 3.7 added to 3.5 (and that later
# releases still have). The library is linked by its file:
# a shared library brings its own dependencies, and a static archive gets the system libraries
# that its own windowing code calls, not the private libraries its raylib.pc lists (which name a
# windowing library that the archive already carries inside).
set(PLONKO_RAYLIB_EXTRA_LIBRARIES "" CACHE STRING
    "Extra libraries a static raylib archive needs besides OpenGL, X11, pthread, dl, m and rt (for an archive built with another windowing back end)")
set(plonko_raylib_oldest 3.7)

# The library file that an imported target of the CMake package names, for any configuration.
function(plonko_imported_library_file target out_var)
  set(properties IMPORTED_LOCATION)
  get_target_property(configurations ${target} IMPORTED_CONFIGURATIONS)
  if(configurations)
    foreach(configuration IN LISTS configurations)
      string(TOUPPER ${configuration} configuration)
      list(APPEND properties IMPORTED_LOCATION_${configuration})
    endforeach()
  endif()
  foreach(property IN LISTS properties)
    get_target_property(file ${target} ${property})
    if(file)
      set(${out_var} ${file} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out_var} "" PARENT_SCOPE)
endfunction()

find_package(raylib CONFIG QUIET)  # no version: the package's own says 3.5.0 for release 3.7
if(TARGET raylib)
  plonko_imported_library_file(raylib plonko_raylib_library)
  get_target_property(plonko_raylib_include_dirs raylib INTERFACE_INCLUDE_DIRECTORIES)
  if(NOT plonko_raylib_include_dirs)
    set(plonko_raylib_include_dirs "")
  endif()
  set(plonko_raylib_found_by "its CMake package in ${raylib_DIR}")
else()
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(PLONKO_RAYLIB QUIET raylib)
  endif()
  if(NOT PLONKO_RAYLIB_FOUND)
    message(FATAL_ERROR
      "PLONKO_WITH_RAYLIB is ON, but no raylib was found (neither its CMake package nor a raylib.pc "
      "for pkg-config). Install it, or configure with -DPLONKO_WITH_RAYLIB=OFF to build the game on "
      "the project's own SDL2 layer.")
  endif()
  set(plonko_raylib_files ${PLONKO_RAYLIB_LINK_LIBRARIES})
  list(FILTER plonko_raylib_files INCLUDE REGEX "raylib[^/]*$")
  set(plonko_raylib_library "")
  if(plonko_raylib_files)
    list(GET plonko_raylib_files 0 plonko_raylib_library)
  endif()
  set(plonko_raylib_include_dirs ${PLONKO_RAYLIB_INCLUDE_DIRS})
  set(plonko_raylib_found_by "pkg-config")
endif()
if(NOT plonko_raylib_library OR NOT EXISTS "${plonko_raylib_library}")
  message(FATAL_ERROR
    "raylib was found through ${plonko_raylib_found_by}, but it names no library file "
    "(\"${plonko_raylib_library}\").")
endif()

# pkg-config leaves out the system's own include folder, where the header may well be.
find_file(plonko_raylib_header raylib.h HINTS ${plonko_raylib_include_dirs} NO_CACHE)
if(NOT plonko_raylib_header)
  message(FATAL_ERROR "raylib was found through ${plonko_raylib_found_by}, but not its raylib.h.")
endif()
get_filename_component(plonko_raylib_header_dir ${plonko_raylib_header} DIRECTORY)
file(STRINGS ${plonko_raylib_header} plonko_raylib_version_line REGEX "^#define[ \t]+RAYLIB_VERSION[ \t]+\"")
string(REGEX REPLACE ".*\"([^\"]*)\".*" "\\1" plonko_raylib_version "${plonko_raylib_version_line}")
if(plonko_raylib_version_line AND plonko_raylib_version VERSION_LESS plonko_raylib_oldest)
  message(FATAL_ERROR
    "The installed raylib is version ${plonko_raylib_version} (RAYLIB_VERSION in "
    "${plonko_raylib_header}); Plonko needs ${plonko_raylib_oldest} or newer.")
elseif(NOT plonko_raylib_version_line)
  # Asked anew at every configure, as the header may have changed since the last. In a block of
  # its own, so that compiling without linking stays with this one check.
  block(SCOPE_FOR VARIABLES PROPAGATE plonko_raylib_declares_current_monitor)
  include(CheckCXXSourceCompiles)
  include(CMakePushCheckState)
  cmake_push_check_state(RESET)
  set(CMAKE_REQUIRED_INCLUDES ${plonko_raylib_header_dir})
  set(CMAKE_REQUIRED_QUIET ON)
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)  # compiled only: the declaration is enough
  unset(plonko_raylib_declares_current_monitor CACHE)
  check_cxx_source_compiles("#include <raylib.h>
using CurrentMonitor = decltype(&GetCurrentMonitor);
int main() { return 0; }" plonko_raylib_declares_current_monitor)
  cmake_pop_check_state()
  endblock()
  if(NOT plonko_raylib_declares_current_monitor)
    message(FATAL_ERROR
      "${plonko_raylib_header} defines no RAYLIB_VERSION and declares no GetCurrentMonitor, which "
      "raylib ${plonko_raylib_oldest} added: it is a raylib older than ${plonko_raylib_oldest}, and Plonko "
      "needs ${plonko_raylib_oldest} or newer.")
  endif()
  set(plonko_raylib_version ${plonko_raylib_oldest})
endif()
message(STATUS "Using raylib ${plonko_raylib_version}, found through ${plonko_raylib_found_by}: "
               "${plonko_raylib_library}")

add_library(plonko_raylib UNKNOWN IMPORTED GLOBAL)
set_target_properties(plonko_raylib PROPERTIES
  IMPORTED_LOCATION ${plonko_raylib_library}
  INTERFACE_INCLUDE_DIRECTORIES ${plonko_raylib_header_dir})
if(plonko_raylib_library MATCHES "\\.a$")
  find_package(OpenGL REQUIRED GLOBAL)
  find_package(X11 REQUIRED GLOBAL)
  find_package(Threads REQUIRED GLOBAL)
  set_property(TARGET plonko_raylib PROPERTY INTERFACE_LINK_LIBRARIES
    OpenGL::GL X11::X11 Threads::Threads ${CMAKE_DL_LIBS} m rt ${PLONKO_RAYLIB_EXTRA_LIBRARIES})
endif()

target_link_libraries(plonko_platform_api INTERFACE plonko_raylib)
add_library(plonko_platform INTERFACE)
target_link_libraries(plonko_platform INTERFACE plonko_raylib)
