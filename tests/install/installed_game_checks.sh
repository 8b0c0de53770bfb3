# installed_game_checks.sh: sourced by the checks of an installed game (install_check.sh,
# package_check.sh, and the check of a build against an installed graphics library).
#
# Gives them a scratch folder that is removed on exit, a failure count, and two checks:
#   check_installed_files ROOT PROGRAM MANUAL_PAGE SOURCE_DIR VERSION [EXTRA_FILE...]
#       the files under ROOT (a prefix such as /usr) are exactly PROGRAM, the desktop entry, the
#       software centre's file, the icons, the manual page (plain or compressed) and the extra
#       files, and each is valid;
#   check_first_run PROGRAM [WINDOW_CLASS]
#       PROGRAM started under a private virtual X server shows a window titled "Plonko" (of that
#       class, if given), closes on Escape with exit status 0 and leaves no file behind.
# finish_checks MODE prints the verdict and exits with it.
# The sourcing script needs PNG_PROBE (a program that prints a PNG file's size) for the icons.

readonly APP_ID=io.github.plonko.Plonko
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

finish_checks() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all $1 checks passed"
}

check_installed_files() {
    local root=$1 program=$2 manual_page=$3 source_dir=$4 version=$5
    shift 5
    local expected=(
        "$program"
        "$manual_page"
        "share/applications/$APP_ID.desktop"
        "share/metainfo/$APP_ID.metainfo.xml"
        "$@"
    )
    local size
    for size in "${ICON_SIZES[@]}"; do
        expected+=("share/icons/hicolor/${size}x${size}/apps/plonko.png")
    done

    # Exactly these files: nothing missing, nothing extra.
    local found
    found=$(cd "$root" && find . -type f -printf '%P\n' | LC_ALL=C sort)
    local wanted
    wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
    [ "$found" = "$wanted" ] || fail "installed files differ from the expected ones:
$(diff <(echo "$wanted") <(echo "$found") || true)"

    [ -x "$root/$program" ] || fail "$program is not executable"

    local desktop=$root/share/applications/$APP_ID.desktop
    local verdict
    if ! verdict=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$verdict" ]; then
        fail "desktop-file-validate: $verdict"
    fi
    # A bare command name: the menu finds the program on the PATH wherever the prefix is.
    grep -qx "Exec=${program##*/}" "$desktop" || fail "the desktop entry does not start $program"
    grep -qx 'Icon=plonko' "$desktop" || fail "the desktop entry does not name the installed icon"

    check_metainfo "$root/share/metainfo/$APP_ID.metainfo.xml" "${program##*/}" "$source_dir" "$version"

    for size in "${ICON_SIZES[@]}"; do
        local icon=$root/share/icons/hicolor/${size}x${size}/apps/plonko.png
        local measured
        if ! measured=$("$PNG_PROBE" "$icon" 2>&1); then
            fail "icon ${size}x${size}: $measured"
        elif [ "$measured" != "$size $size" ]; then
            fail "icon ${size}x${size} is $measured pixels"
        fi
    done

    local page=$root/$manual_page
    local warnings
    warnings=$(zcat -f "$page" | groff -man -ww -z 2>&1) || fail "groff cannot format the manual page: $warnings"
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

# The software centre's file: valid, tied to the menu entry and the program, its newest release
# the game's version, and its screenshot the picture the README shows.
check_metainfo() {
    local metainfo=$1 command=$2 source_dir=$3 version=$4
    local verdict
    verdict=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $verdict"
    grep -qF "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
        fail "the software centre's file does not launch the menu entry $APP_ID.desktop"
    grep -qF "<binary>$command</binary>" "$metainfo" ||
        fail "the software centre's file does not provide the program $command"
    local newest
    newest=$(grep -o -m 1 '<release version="[^"]*"' "$metainfo" | cut -d '"' -f 2) || true
    [ "$newest" = "$version" ] ||
        fail "the newest release in the software centre's file is '$newest', not the game's $version"

    local picture
    picture=$(grep -o -m 1 '!\[[^]]*\]([^)]*)' "$source_dir/README.md" | sed 's/.*(\(.*\))/\1/') || true
    [ -n "$picture" ] && [ -f "$source_dir/$picture" ] || fail "the README shows no picture of the repository"
    grep -q "<image>https://[^<]*/$picture</image>" "$metainfo" ||
        fail "the software centre's screenshot is not the README's picture $picture"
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
    local program=$1 window_class=${2:-}
    local failures_before=$failures
    start_virtual_display
    local playground=$work/playground
    mkdir "$playground"
    (cd "$playground" && exec "$program" >"$work/stdout" 2>"$work/stderr") &
    game_pid=$!

    local window
    if ! wait_for_window; then
        if [ -n "$game_status" ]; then
            fail "the program ended with exit status $game_status before showing a window titled Plonko"
        else
            fail "no window titled Plonko appeared within $PATIENCE s"
        fi
    else
        # The class is what a taskbar matches against the menu entry's StartupWMClass.
        if [ -n "$window_class" ] &&
            ! xdotool search --class "^$window_class\$" 2>/dev/null | grep -qx "$window"; then
            fail "the window's class is not $window_class"
        fi
        # The game answers the press within a frame and closes its window, which may be gone
        # by the time xdotool sends the release to it; the exit status below is what counts.
        xdotool key --window "$window" Escape 2>/dev/null || true
        wait_for_game_exit
        [ "$game_status" = 0 ] || fail "after Escape the program's exit status is $game_status, not 0"
    fi

    local left_behind
    left_behind=$(ls -A "$playground")
    [ -z "$left_behind" ] || fail "the program left files in its working directory: $left_behind"
    if [ "$failures" -ne "$failures_before" ]; then
        echo "--- standard output ---" >&2
        cat "$work/stdout" >&2
        echo "--- standard error ---" >&2
        cat "$work/stderr" >&2
    fi
}

# The window class that the menu entry under ROOT promises.
promised_window_class() {
    sed -n 's/^StartupWMClass=//p' "$1/share/applications/$APP_ID.desktop"
}
