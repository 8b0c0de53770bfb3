# What the process library is built from. Its own target (CMakeLists.txt here) and the
# stand-in for an installed graphics library that the checks of tests/installed_raylib/ build,
# which carries the layer and what it stands on, are both made from this list.
set(plonko_process_sources failure_exit.cpp stop_signals.cpp waiting_output.cpp)
list(TRANSFORM plonko_process_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
set(plonko_process_include_folder ${CMAKE_CURRENT_LIST_DIR})
