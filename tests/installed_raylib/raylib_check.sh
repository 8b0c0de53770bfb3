#!/usr/bin/env bash
# raylib_check.sh CASE SOURCE_DIR CHECK_DIR BINARY_DIR SHARED_LIBRARY STATIC_LIBRARY [STATIC_NEEDS...]
#
# Lays out a stand-in for an installed graphics library in a scratch prefix, the way its release
# 3.7 installs itself: an include/raylib.h that defines no RAYLIB_VERSION (the macro came with
# release 4.0) and declares the calls that 3.7 added, GetCurrentMonitor among them (the stand-in
# implements none of them: the game calls none), and a CMake package and a raylib.pc that both
# say 3.5.0; shared as lib/libraylib.so.3.5.0 (soname libraylib.so.351), or static as
# lib/libraylib.a with a raylib.pc and a package that name a windowing library the archive does
# not need. Then, by CASE:
#   shared-through-package, static-through-package, static-through-pkg-config:
#       configures the game against it with PLONKO_WITH_RAYLIB=ON (found through the CMake
#       package, or through pkg-config alone), builds it, checks that it links that library, and
#       starts it under a private virtual X server to its first frame and Escape;
#   refuses-older-header:
#       the header is shaped like release 3.5's: no RAYLIB_VERSION and none of the 3.7 calls;
#       configuring must fail and say what it found;
#   accepts-newer-header:
#       the header says RAYLIB_VERSION "4.0", as releases from 4.0 on do; configuring must take
#       it as that release;
#   refuses-older-version:
#       the header says RAYLIB_VERSION "3.6", below 3.7, though it declares the 3.7 calls: the
#       macro, where there is one, decides; configuring must fail and name the version.
# STATIC_NEEDS are the libraries the stand-in's archive needs besides the system's (the layer's
# SDL2, PNG and GIF); the build gets them as the extra libraries of a static archive.
set -euo pipefail

case=$1
source_dir=$2
check_dir=$3
binary_dir=$4
shared_library=$5
static_library=$6
shift 6
static_needs=$(IFS=';'; echo "$*")

source "$source_dir/tests/install/installed_game_checks.sh"

# make_prefix shared|static 3.5|3.7|VERSION: lays out the stand-in with a header shaped like that
# release's (any other version: the 3.7 calls and a RAYLIB_VERSION that says it) and sets prefix.
make_prefix() {
    local kind=$1 release=$2
    prefix=$work/prefix-$kind-$release
    mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$prefix/lib/cmake/raylib"
    local header=$prefix/include/raylib.h
    {
        [ "$release" = 3.5 ] || [ "$release" = 3.7 ] || echo "#define RAYLIB_VERSION \"$release\""
        sed '/^#define RAYLIB_VERSION /d' "$source_dir/src/platform/include/raylib.h"
    } >"$header"
    if [ "$release" != 3.5 ]; then
        sed -i 's/^void CloseWindow(void);.*/&\nint GetCurrentMonitor(void);/' "$header"
        grep -q '^int GetCurrentMonitor(void);' "$header" ||
            { echo "FAILED: no place in the layer's raylib.h for the calls of release 3.7" >&2; exit 1; }
    fi

    local library_file libs_private link_libraries
    if [ "$kind" = shared ]; then
        library_file=libraylib.so
        cp "$shared_library" "$prefix/lib/libraylib.so.3.5.0"
        ln -s libraylib.so.3.5.0 "$prefix/lib/libraylib.so.351"
        ln -s libraylib.so.351 "$prefix/lib/libraylib.so"
        libs_private=
        link_libraries=
    else
        library_file=libraylib.a
        cp "$static_library" "$prefix/lib/libraylib.a"
        libs_private='-lglfw -lGL -lX11 -lpthread -ldl -lm -lrt'
        link_libraries=glfw
    fi
    sed -e "s|@PREFIX@|$prefix|" -e "s|@LIBS_PRIVATE@|$libs_private|" \
        "$check_dir/raylib.pc.in" >"$prefix/lib/pkgconfig/raylib.pc"
    sed -e "s|@LIBRARY_FILE@|$library_file|" -e "s|@LINK_LIBRARIES@|$link_libraries|" \
        "$check_dir/raylib-config.cmake.in" >"$prefix/lib/cmake/raylib/raylib-config.cmake"
    cp "$binary_dir/raylib-config-version.cmake" "$prefix/lib/cmake/raylib/"
}

# configure_game [EXTRA_CMAKE_OPTION...]: configures the game against the prefix into game/.
configure_game() {
    cmake -S "$source_dir" -B "$work/game" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DPLONKO_WITH_RAYLIB=ON -DPLONKO_BUILD_TESTS=OFF -DPLONKO_BUILD_BENCHMARKS=OFF \
        -DPLONKO_WARNINGS_AS_ERRORS=ON -DCMAKE_PREFIX_PATH="$prefix" \
        -DPLONKO_RAYLIB_EXTRA_LIBRARIES="$static_needs" "$@" >"$work/configure.log" 2>&1
}

# build_and_run shared|static package|pkg-config [EXTRA_CMAKE_OPTION...]
build_and_run() {
    local kind=$1 found_by=$2
    shift 2
    make_prefix "$kind" 3.7
    configure_game "$@" ||
        { cat "$work/configure.log" >&2; echo "FAILED: configuring against the $kind stand-in" >&2; exit 1; }
    local wanted="-- Using raylib 3.7, found through pkg-config: $prefix/lib/libraylib.a"
    if [ "$found_by" = package ]; then
        wanted="-- Using raylib 3.7, found through its CMake package in $prefix/lib/cmake/raylib: $prefix/lib/"
    fi
    grep -qF -- "$wanted" "$work/configure.log" ||
        fail "configuring did not report '$wanted...': $(grep -F -- '-- Using raylib' "$work/configure.log")"
    cmake --build "$work/game" --target plonko --parallel 2 >"$work/build.log" 2>&1 ||
        { tail -n 40 "$work/build.log" >&2; echo "FAILED: building against the $kind stand-in" >&2; exit 1; }

    local program=$work/game/src/main/plonko
    local needed
    needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    if [ "$kind" = shared ]; then
        grep -qx libraylib.so.351 <<<"$needed" || fail "the program does not load libraylib.so.351: $needed"
    else
        ! grep -q libraylib <<<"$needed" || fail "the program loads a shared libraylib: $needed"
        # The stand-in's archive calls none of them, so the linker may leave them out of the
        # program; a real archive does call them, so the link line must carry them.
        local link_line library
        link_line="$(ninja -C "$work/game" -t commands src/main/plonko | tail -n 1) "
        for library in '/lib(GL|OpenGL)\.so ' '/libX11\.so ' ' -ldl ' ' -lm ' ' -lrt '; do
            grep -qE -- "$library" <<<"$link_line" ||
                fail "the program is not linked with the system library $library: $link_line"
        done
    fi
    check_first_run "$program"
}

case $case in
    shared-through-package) build_and_run shared package ;;
    static-through-package) build_and_run static package ;;
    static-through-pkg-config) build_and_run static pkg-config -DCMAKE_DISABLE_FIND_PACKAGE_raylib=ON ;;
    refuses-older-header)
        make_prefix shared 3.5
        if configure_game; then
            fail "configuring accepted a raylib.h with neither RAYLIB_VERSION nor the calls of release 3.7"
        elif ! tr -s ' \n' ' ' <"$work/configure.log" |
                grep -q 'defines no RAYLIB_VERSION and declares no GetCurrentMonitor.*needs 3\.7 or newer'; then
            cat "$work/configure.log" >&2
            fail "configuring failed without saying what it found"
        fi
        ;;
    accepts-newer-header)
        make_prefix shared 4.0
        configure_game ||
            { cat "$work/configure.log" >&2; fail "configuring refused a raylib.h that says RAYLIB_VERSION \"4.0\""; }
        grep -qF -- "-- Using raylib 4.0, found through its CMake package" "$work/configure.log" ||
            fail "configuring did not take it as release 4.0: $(grep -F -- '-- Using raylib' "$work/configure.log")"
        ;;
    refuses-older-version)
        make_prefix shared 3.6
        if configure_game; then
            fail "configuring accepted a raylib.h that says RAYLIB_VERSION \"3.6\""
        elif ! tr -s ' \n' ' ' <"$work/configure.log" | grep -q 'is version 3\.6 (RAYLIB_VERSION in .*needs 3\.7 or newer'; then
            cat "$work/configure.log" >&2
            fail "configuring failed without naming the version it found"
        fi
        ;;
    *) echo "usage: $0 CASE SOURCE_DIR CHECK_DIR BINARY_DIR SHARED_LIBRARY STATIC_LIBRARY [LIBRARY...]" >&2
       exit 2 ;;
esac
finish_checks "$case"
