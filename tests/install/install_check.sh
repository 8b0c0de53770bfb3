#!/usr/bin/env bash
# install_check.sh files|first-run BUILD_DIR PNG_PROBE
#
# Installs the build with `cmake --install` under a fresh DESTDIR and a prefix of its own, then
#   files:     checks that exactly the expected files are installed and that each is valid: the
#              program, the desktop entry (desktop-file-validate), the icons (complete PNGs of
#              their sizes) and the manual page (renders without a warning);
#   first-run: starts the installed program under a private virtual X server, waits for its
#              window, presses Escape and expects exit status 0 and no file left behind.
set -euo pipefail

mode=$1
build_dir=$2
png_probe=$3

readonly ICON_SIZES=(16 22 24 32 48 64 128 256)
readonly PATIENCE=120  # seconds to wait for anything observable: a display, a window, an exit

work=$(mktemp -d)
server_pid=
game_pid=
game_status=
cleanup() {
    local pid
    for pid in $game_pid $server_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# A prefix that exists nowhere else, so that anything written to it past DESTDIR shows.
prefix=$work/prefix
stage=$work/stage
root=$stage$prefix
DESTDIR=$stage cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" ||
    { cat "$work/install.log" >&2; echo "FAILED: cmake --install" >&2; exit 1; }

check_files() {
    local expected=(
        bin/plonko
        share/applications/plonko.desktop
        share/man/man6/plonko.6
    )
    local size
    for size in "${ICON_SIZES[@]}"; do
        expected+=("share/icons/hicolor/${size}x${size}/apps/plonko.png")
    done

    # Exactly these files, and all of them under DESTDIR: nothing missing, nothing extra.
    local found
    found=$(cd "$root" && find . -type f -printf '%P\n' | LC_ALL=C sort)
    local wanted
    wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
    [ "$found" = "$wanted" ] || fail "installed files differ from the expected ones:
$(diff <(echo "$wanted") <(echo "$found") || true)"
    [ ! -e "$prefix" ] || fail "files were installed into the prefix itself, past DESTDIR"

    [ -x "$root/bin/plonko" ] || fail "bin/plonko is not executable"

    local desktop=$root/share/applications/plonko.desktop
    local verdict
    if ! verdict=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$verdict" ]; then
        fail "desktop-file-validate: $verdict"
    fi
    grep -qx 'Exec=plonko' "$desktop" || fail "the desktop entry does not start bin/plonko"
    grep -qx 'Icon=plonko' "$desktop" || fail "the desktop entry does not name the installed icon"

    for size in "${ICON_SIZES[@]}"; do
        local icon=$root/share/icons/hicolor/${size}x${size}/apps/plonko.png
        local measured
        if ! measured=$("$png_probe" "$icon" 2>&1); then
            fail "icon ${size}x${size}: $measured"
        elif [ "$measured" != "$size $size" ]; then
            fail "icon ${size}x${size} is $measured pixels"
        fi
    done

    local page=$root/share/man/man6/plonko.6
    local warnings
    warnings=$(groff -man -ww -z "$page" 2>&1) || fail "groff cannot format the manual page: $warnings"
    [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
    local rendered
    rendered=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$page" 2>"$work/man.err") ||
        fail "man cannot render the manual page"
    [ ! -s "$work/man.err" ] || fail "man warns about the manual page: $(cat "$work/man.err")"
    local topic
    for topic in Escape Space F12 Ctrl+F12 'Lines cleared:' screenshotNNN.png screenrecNNN.gif \
        INFO: WARNING: 'EXIT STATUS' 101; do
        grep -qF -- "$topic" <<<"$rendered" || fail "the manual page does not mention $topic"
    done
}

# Starts Xvfb on a display number that it picks itself and sets DISPLAY once it takes clients.
start_virtual_display() {
    local number_file=$work/display
    : >"$number_file"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$number_file" 2>"$work/xvfb.log" &
    server_pid=$!
    local started=$SECONDS
    until [ -s "$number_file" ]; do
        if ! kill -0 "$server_pid" 2>/dev/null || [ $((SECONDS - started)) -ge "$PATIENCE" ]; then
            cat "$work/xvfb.log" >&2
            echo "FAILED: the virtual X server did not start" >&2
            exit 1
        fi
        sleep 0.1
    done
    export DISPLAY=":$(head -n 1 "$number_file")"
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

# Waits up to PATIENCE seconds for a visible window titled "Plonko" and sets window to its id;
# returns 1 at once, with game_status set, if the game ends before showing one.
wait_for_window() {
    local started=$SECONDS
    while [ $((SECONDS - started)) -lt "$PATIENCE" ]; do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            game_status=0
            wait "$game_pid" || game_status=$?
            game_pid=
            return 1
        fi
        local found
        found=$(xdotool search --onlyvisible --name '^Plonko$' 2>/dev/null) || true
        if [ -n "$found" ]; then
            window=${found%%$'\n'*}
            return 0
        fi
        sleep 0.2
    done
    return 1
}

# Waits up to PATIENCE seconds for the game to end and sets game_status to its exit status, or
# to "still running".
wait_for_game_exit() {
    local started=$SECONDS
    while kill -0 "$game_pid" 2>/dev/null && [ $((SECONDS - started)) -lt "$PATIENCE" ]; do
        sleep 0.1
    done
    if kill -0 "$game_pid" 2>/dev/null; then
        game_status="still running"
        return
    fi
    game_status=0
    wait "$game_pid" || game_status=$?
    game_pid=
}

check_first_run() {
    start_virtual_display
    local playground=$work/playground
    mkdir "$playground"
    (cd "$playground" && exec "$root/bin/plonko" >"$work/stdout" 2>"$work/stderr") &
    game_pid=$!

    local window
    if ! wait_for_window; then
        if [ -n "$game_status" ]; then
            fail "the program ended with exit status $game_status before showing a window titled Plonko"
        else
            fail "no window titled Plonko appeared within $PATIENCE s"
        fi
    else
        xdotool key --window "$window" Escape
        wait_for_game_exit
        [ "$game_status" = 0 ] || fail "after Escape the program's exit status is $game_status, not 0"
    fi

    local left_behind
    left_behind=$(ls -A "$playground")
    [ -z "$left_behind" ] || fail "the program left files in its working directory: $left_behind"
    if [ "$failures" -ne 0 ]; then
        echo "--- standard output ---" >&2
        cat "$work/stdout" >&2
        echo "--- standard error ---" >&2
        cat "$work/stderr" >&2
    fi
}

case $mode in
    files) check_files ;;
    first-run) check_first_run ;;
    *) echo "usage: $0 files|first-run BUILD_DIR PNG_PROBE" >&2; exit 2 ;;
esac

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all $mode checks passed"
