# Shared by scripts/play and scripts/test: the project's root, and installing Debian packages.

PLONKO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# The packages the scripts install, in lists named PLONKO_..._PACKAGES: the test
# install.packages_listed takes every such list, with what its packages depend on, as what a
# fresh machine has, and fails when the build uses a file of a package outside them.

# Packages the game needs to build and run.
PLONKO_BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config libsdl2-dev libx11-dev libpng-dev libgif-dev)

# Packages the tests need on top of those.
PLONKO_TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libxtst-dev xvfb xdotool desktop-file-utils man-db groff-base
    libgl-dev debhelper devscripts lintian appstream  # real-library build, package, software centre
    autopkgtest xauth x11-apps python3  # the package's own tests, and what they need
    reprotest diffoscope-minimal disorderfs faketime locales-all  # its reproducible build
    sway grim wtype  # a headless Wayland compositor, its screenshots and its virtual keyboard
    strace)  # which devices the game opens

# Packages the browser tests need on top of those: the three browsers, Chromium, Firefox ESR
# and WebKitGTK (its WebDriver brings its MiniBrowser; it runs under the virtual X server of
# xvfb, listed above), and Node.js to drive them. Its npm is installed when the machine has none
# (install_browser_test_driver): Debian's nodejs comes without it, while a Node.js of another
# source often brings its own, beside which Debian's npm cannot be installed.
PLONKO_BROWSER_TEST_PACKAGES=(chromium firefox-esr webkit2gtk-driver nodejs)

# What builds the Windows version and runs its tests: Debian's MinGW-w64 tool chain for 64-bit
# Windows (its POSIX thread model, with std::thread), Wine to run the program and its tests
# (wine64 the 64-bit loader, wine its commands), GoogleTest's source for the tests cross-built
# with the tool chain, the machine's own compiler with libpng for the icon painter, and zip and
# unzip for the player's zip and its check.
PLONKO_WINDOWS_PACKAGES=(cmake ninja-build build-essential libpng-dev g++-mingw-w64-x86-64-posix wine wine64 googletest
    zip unzip)

# Installs those of the named packages that are not installed yet, as root or through sudo.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing missing packages: ${missing[*]}"
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "These packages are missing and sudo is not available: ${missing[*]}" >&2
            return 1
        fi
        as_root=(sudo)
    fi
    "${as_root[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures (if needed) and builds the project in the given folder with the extra CMake options.
build_project() {
    local build_dir=$1
    shift
    cmake -S "$PLONKO_ROOT" -B "$build_dir" -G Ninja "$@"
    cmake --build "$build_dir" --parallel "$(nproc)"
}

# The checks of the Debian package that change the machine or take minutes (autopkgtest installs
# the package; reprotest builds it twice) run only where that is wanted: in continuous
# integration, which sets CI=true or, through .ci/run, PLONKO_SYSTEM_WIDE_CHECKS=1, or where a
# developer sets the latter.
system_wide_checks_wanted() {
    [ "${CI:-}" = true ] || [ "${PLONKO_SYSTEM_WIDE_CHECKS:-}" = 1 ]
}
PLONKO_SYSTEM_WIDE_CHECKS_SKIPPED="Skipped the Debian package's autopkgtest (it installs the package on this machine) and reprotest (two more package builds): they run in CI; to run them here, PLONKO_SYSTEM_WIDE_CHECKS=1 scripts/test or PLONKO_SYSTEM_WIDE_CHECKS=1 ctest --test-dir build/test -R '^install[.]debian_' --output-on-failure"

# The line with which the reproducible build's check skips where this machine cannot give what
# reprotest's variations take from the kernel, or nothing where it can. Its host name variation
# builds in a user namespace of its own (`unshare -r --uts`), which the kernel refuses in a
# chroot and in a container under its default profile; its file order variation mounts the
# tree through FUSE (disorderfs), which a container without /dev/fuse cannot. Each is tried as
# reprotest does it, on a scratch folder. (autopkgtest's null runner needs neither: it runs the
# package's tests on this machine as it is.)
reprotest_skip_line() {
    local refused= scratch
    if ! refused=$(unshare -r --uts sh -ec 'hostname plonko-probe' 2>&1); then
        refused="it builds in a user namespace of its own (unshare -r --uts), which this machine refuses: ${refused:-unshare failed}"
    else
        refused=
        scratch=$(mktemp -d)
        mkdir "$scratch/tree" "$scratch/mounted"
        if disorderfs -q --shuffle-dirents=yes "$scratch/tree" "$scratch/mounted" >"$scratch/said" 2>&1; then
            fusermount -u "$scratch/mounted" 2>/dev/null || fusermount3 -u "$scratch/mounted" 2>/dev/null || true
        else
            refused="it mounts the tree through FUSE (disorderfs), which fails here: $(head -n 1 "$scratch/said")"
        fi
        # Folder by folder, so that a mount left behind is never emptied with the scratch folder.
        rm -f "$scratch/said"
        rmdir "$scratch/mounted" "$scratch/tree" "$scratch" 2>/dev/null || true
    fi
    [ -z "$refused" ] ||
        echo "Skipped reprotest: $refused; run it where user namespaces and FUSE are allowed (a machine or virtual machine of its own, not a chroot or a container): PLONKO_SYSTEM_WIDE_CHECKS=1 ctest --test-dir build/test -R '^install[.]debian_reproducible_build\$' --output-on-failure"
}

# The browser tests' drivers, playwright-core (Chromium), puppeteer-core (Firefox) and
# selenium-webdriver (WebKitGTK), into tests/web/node_modules exactly as its lock file says, from
# the npm registry: npm ci runs no package's install scripts (tests/web/.npmrc), so nothing
# downloads a browser or a driver of its own; the tests use the machine's browsers.
install_browser_test_driver() {
    command -v npm >/dev/null 2>&1 || ensure_packages npm
    (cd "$PLONKO_ROOT/tests/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefer-offline --no-audit --no-fund --loglevel=error)
}

# What builds the web version: the build tools and Debian's emscripten, and the machine's own
# compiler with libpng for the icon painter, which paints the web app's icons.
PLONKO_WEB_PACKAGES=(cmake ninja-build emscripten nodejs build-essential libpng-dev)

# Configures (if needed) and builds the web version in the given folder: its page folder is page/.
build_web() {
    local build_dir=$1
    ensure_packages "${PLONKO_WEB_PACKAGES[@]}"
    export NODE_PATH=/usr/share/nodejs  # emcc's JavaScript optimiser, with the machine's Node.js
    export EMSDK_PYTHON=/usr/bin/python3  # emcc's scripts on Debian's Python, whatever else is on PATH
    emcmake cmake -S "$PLONKO_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build "$build_dir" --target plonko_web --parallel "$(nproc)"
}

# Configures (if needed) and builds the Windows version with its tests in the given folder:
# plonko.exe is src/main/plonko.exe there, and the zip plonko-VERSION-windows-x86_64.zip.
build_windows() {
    local build_dir=$1
    shift
    ensure_packages "${PLONKO_WINDOWS_PACKAGES[@]}"
    cmake -S "$PLONKO_ROOT" -B "$build_dir" -G Ninja --toolchain "$PLONKO_ROOT/cmake/mingw-w64-x86_64.cmake" "$@"
    cmake --build "$build_dir" --parallel "$(nproc)"
}

# For the benchmarks' --windows: builds the Windows version in build/windows (without its tests
# when the folder is new), then the benchmarks' build folder given, configured to measure it
# under Wine from a Wine prefix of its own there; prints the path of the program to measure.
prepare_windows_benchmark() {
    local bench_build=$1
    local windows_build="$PLONKO_ROOT/build/windows"
    if [ -f "$windows_build/build.ninja" ]; then
        ensure_packages "${PLONKO_WINDOWS_PACKAGES[@]}" >&2
        cmake --build "$windows_build" --target plonko --parallel 2 >/dev/null
    else
        build_windows "$windows_build" -DPLONKO_BUILD_TESTS=OFF >/dev/null
    fi
    cmake -S "$PLONKO_ROOT" -B "$bench_build" -DPLONKO_BENCH_WINDOWS_PROGRAM="$windows_build/src/main/plonko.exe" >/dev/null
    # Wine's server writes the prefix's registry out when it ends.
    [ -f "$bench_build/wine-prefix/system.reg" ] ||
        (export WINEPREFIX="$bench_build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" &&
            wineboot --init && wineserver --wait) >/dev/null 2>&1
    echo "$bench_build/bench/plonko_under_wine.sh"
}
