# What the layer's portable core is built from: the canvas and its drawing, the pixel font, the
# drawing list and the words a frame draws, the keyboard's state between two polls and the
# gamepads' buttons as its keys, the frame clock's rules, the capture files' numbered names and a
# recording's frame delays. Its own target (CMakeLists.txt here) and the stand-in for an
# installed graphics library that the checks of tests/installed_raylib/ build, which carries the
# whole layer, are made from this list.
set(plonko_platform_core_sources canvas.cpp drawing_list.cpp frame_clock.cpp frame_texts.cpp gamepad.cpp gif_delay.cpp
  keyboard.cpp numbered_file.cpp pixel_font.cpp)
list(TRANSFORM plonko_platform_core_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
set(plonko_platform_core_include_folder ${CMAKE_CURRENT_LIST_DIR})

# The layer's door, which answers every call of the header once, and its log lines, over the
# hooks of platform_hooks.hpp. They are compiled into each platform's layer, which defines the
# hooks, not into the core's target: the core stands on nothing of a platform's.
set(plonko_platform_door_sources layer.cpp log_line.cpp)
list(TRANSFORM plonko_platform_door_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
