# What the SDL2 layer is built from: its hooks and their parts, the door over them, include
# folders and libraries, over the portable core (../core/parts.cmake). The layer (CMakeLists.txt here) and the stand-in for an
# installed graphics library that the checks of tests/installed_raylib/ build are both made
# from these lists; the layer links the core's own target, the stand-in compiles its sources.
find_package(SDL2 REQUIRED)
find_package(PNG REQUIRED)
find_package(GIF REQUIRED)
find_package(X11 REQUIRED)  # for the handlers of a lost display; the library loads it anyway

# The window's icon is painted by the build into this folder (CMakeLists.txt here says how).
set(plonko_platform_painted_folder ${PROJECT_BINARY_DIR}/src/platform/sdl/painted)

set(plonko_platform_sources
  display_loss.cpp
  display_scale.cpp
  frame_timer.cpp
  gif_recording.cpp
  library_settings.cpp
  log_sink.cpp
  numbered_file_create.cpp
  platform_hooks.cpp
  screenshot_png.cpp
  sdl_gamepads.cpp
  sdl_keys.cpp
  texture_handover.cpp
  window.cpp
  window_captures.cpp
  window_icon.cpp
  window_surface.cpp
  wayland_window.cpp)
list(TRANSFORM plonko_platform_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(APPEND plonko_platform_sources ${plonko_platform_painted_folder}/painted_icon.hpp)

include(${CMAKE_CURRENT_LIST_DIR}/../core/parts.cmake)
list(APPEND plonko_platform_sources ${plonko_platform_door_sources})
set(plonko_platform_include_folders
  ${CMAKE_CURRENT_LIST_DIR} ${plonko_platform_painted_folder} ${plonko_platform_core_include_folder}
  ${PROJECT_SOURCE_DIR}/src/platform/include)
set(plonko_platform_libraries SDL2::SDL2 PNG::PNG GIF::GIF X11::X11)
