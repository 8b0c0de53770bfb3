# The Windows build on Debian: Debian's MinGW-w64 tool chain for 64-bit Windows, with its POSIX
# thread model (the one whose C++ runtime has std::thread and std::mutex). Use it with
#   cmake -S . -B build/windows --toolchain cmake/mingw-w64-x86_64.cmake
# The tests that run the cross-built programs run them through Wine (CMAKE_CROSSCOMPILING_EMULATOR).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PLONKO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PLONKO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PLONKO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PLONKO_MINGW_TRIPLET}-windres)

# Headers and libraries come from the tool chain's own folder only; programs (the icon painter
# built for this machine, CMake's own tools) from this machine.
set(CMAKE_FIND_ROOT_PATH /usr/${PLONKO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(PLONKO_WINE NAMES wine wine64)
if(PLONKO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PLONKO_WINE})
endif()
