#!/usr/bin/env bash
# package_check.sh SOURCE_DIR VERSION PNG_PROBE
#
# Builds the Debian package the way a packager does (dpkg-buildpackage -us -uc -b) from a copy of
# the source tree in a scratch folder, since the build writes into debian/ and the folder above.
# Then: lintian reports no error and no warning on the package or its debug symbols; the
# package holds exactly the installed files, each valid, with the program in /usr/games; the
# program loads the system's shared C++ runtime, which the package depends on; and
# the packaged program, unpacked, shows its window under a private virtual X server and closes
# on Escape with exit status 0. Skips (status 77) where dpkg-buildpackage is not installed.
set -euo pipefail

source_dir=$1
version=$2
PNG_PROBE=$3

if ! command -v dpkg-buildpackage >/dev/null 2>&1; then
    echo "dpkg-buildpackage is not installed: no package to check"
    exit 77
fi
source "$(dirname "${BASH_SOURCE[0]}")/installed_game_checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/package_build.sh"

tree=$work/plonko-$version
copy_packaging_tree "$source_dir" "$tree"
build_package "$tree" "$work/package.log"

architecture=$(dpkg --print-architecture)
package=$work/plonko_${version}_$architecture.deb
symbols=$work/plonko-dbgsym_${version}_$architecture.deb
for file in "$package" "$symbols"; do
    [ -f "$file" ] || { ls "$work" >&2; echo "FAILED: dpkg-buildpackage made no ${file##*/}" >&2; exit 1; }
done

# Informational tags are shown for the log; errors and warnings fail.
if verdict=$(lintian --fail-on error,warning --display-info "$package" "$symbols" 2>"$work/lintian.err"); then
    echo "lintian: ${verdict:-no tags}"
else
    fail "lintian:
$verdict
$(cat "$work/lintian.err")"
fi

unpacked=$work/unpacked
dpkg-deb -x "$package" "$unpacked"

# The C++ runtime is the system's shared one, so that its updates reach the game.
needed=$(readelf --dynamic --wide "$unpacked/usr/games/plonko" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
depends=$(dpkg-deb --field "$package" Depends)
for runtime in libstdc++.so.6:libstdc++6 libgcc_s.so.1:libgcc-s1; do
    grep -qx "${runtime%%:*}" <<<"$needed" ||
        fail "the packaged program does not load the shared ${runtime%%:*}; it loads:" $needed
    grep -q "\b${runtime#*:}\b" <<<"$depends" || fail "the package does not depend on ${runtime#*:}: $depends"
done
check_installed_files "$unpacked/usr" games/plonko share/man/man6/plonko.6.gz "$source_dir" "$version" \
    share/doc/plonko/changelog.gz share/doc/plonko/copyright
check_first_run "$unpacked/usr/games/plonko" "$(promised_window_class "$unpacked/usr")"
finish_checks package
