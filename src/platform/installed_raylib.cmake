# Build the game against a graphics library installed on the system (version 3.7 or newer),
# found through its CMake package or through pkg-config, instead of the project's SDL2 layer.
find_package(raylib 3.7 CONFIG QUIET)
if(TARGET raylib)
  set(plonko_raylib_target raylib)
else()
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(PLONKO_RAYLIB QUIET IMPORTED_TARGET "raylib>=3.7")
  endif()
  if(NOT PLONKO_RAYLIB_FOUND)
    message(FATAL_ERROR
      "PLONKO_WITH_RAYLIB is ON, but no raylib 3.7 or newer was found (neither its CMake package "
      "nor a raylib.pc for pkg-config). Install it, or configure with -DPLONKO_WITH_RAYLIB=OFF to "
      "build the game on the project's own SDL2 layer.")
  endif()
  set(plonko_raylib_target PkgConfig::PLONKO_RAYLIB)
endif()

target_link_libraries(plonko_layer_api INTERFACE ${plonko_raylib_target})
add_library(plonko_layer INTERFACE)
target_link_libraries(plonko_layer INTERFACE ${plonko_raylib_target})
