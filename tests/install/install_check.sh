#!/usr/bin/env bash
# install_check.sh files|first-run BUILD_DIR PNG_PROBE SOURCE_DIR VERSION
#
# Installs the build with `cmake --install` under a fresh DESTDIR and a prefix of its own, then
#   files:     checks that exactly the expected files are installed, all of them under DESTDIR,
#              and that each is valid: the program, the desktop entry (desktop-file-validate), the
#              software centre's file (appstreamcli), the icons (complete PNGs of their sizes) and
#              the manual page (renders without a warning);
#   first-run: starts the installed program under a private virtual X server, waits for its
#              window, presses Escape and expects exit status 0 and no file left behind.
set -euo pipefail

mode=$1
build_dir=$2
PNG_PROBE=$3
source_dir=$4
version=$5
source "$(dirname "${BASH_SOURCE[0]}")/installed_game_checks.sh"

# A prefix that exists nowhere else, so that anything written to it past DESTDIR shows.
prefix=$work/prefix
stage=$work/stage
root=$stage$prefix
DESTDIR=$stage cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" ||
    { cat "$work/install.log" >&2; echo "FAILED: cmake --install" >&2; exit 1; }

case $mode in
    files)
        check_installed_files "$root" bin/plonko share/man/man6/plonko.6 "$source_dir" "$version"
        [ ! -e "$prefix" ] || fail "files were installed into the prefix itself, past DESTDIR"
        ;;
    first-run) check_first_run "$root/bin/plonko" "$(promised_window_class "$root")" ;;
    *) echo "usage: $0 files|first-run BUILD_DIR PNG_PROBE SOURCE_DIR VERSION" >&2; exit 2 ;;
esac
finish_checks "$mode"
