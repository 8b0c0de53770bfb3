# Shared by scripts/play and scripts/test: the project's root, and installing Debian packages.

PLONKO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Packages the game needs to build and run.
PLONKO_BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config libsdl2-dev libx11-dev libpng-dev libgif-dev)

# Packages the tests need on top of those.
PLONKO_TEST_PACKAGES=(googletest libgtest-dev libxtst-dev xvfb xdotool desktop-file-utils man-db groff-base
    libgl-dev debhelper devscripts lintian appstream  # real-library build, package, software centre
    autopkgtest xauth x11-apps python3  # the package's own tests, and what they need
    reprotest diffoscope-minimal disorderfs faketime locales-all  # its reproducible build
    sway grim wtype)  # a headless Wayland compositor, its screenshots and its virtual keyboard

# Packages the browser tests need on top of those: the browser, and Node.js to drive it (with
# its npm, which the machine's Node.js may bring itself).
PLONKO_BROWSER_TEST_PACKAGES=(chromium nodejs)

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

# The browser tests' driver, playwright-core, into tests/web/node_modules exactly as its lock file
# says, from the npm registry: npm ci runs no package's install scripts (tests/web/.npmrc), so
# nothing downloads a browser of its own; the tests use the machine's Chromium.
install_browser_test_driver() {
    command -v npm >/dev/null 2>&1 || ensure_packages npm
    (cd "$PLONKO_ROOT/tests/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
}

# Debian's emscripten, which builds the web version.
PLONKO_WEB_PACKAGES=(emscripten nodejs)

# Configures (if needed) and builds the web version in the given folder: its page folder is page/.
build_web() {
    local build_dir=$1
    ensure_packages "${PLONKO_WEB_PACKAGES[@]}"
    export NODE_PATH=/usr/share/nodejs  # emcc's JavaScript optimiser, with the machine's Node.js
    emcmake cmake -S "$PLONKO_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build "$build_dir" --target plonko_web --parallel "$(nproc)"
}
