#!/usr/bin/env bash
# package_ci_checks.sh autopkgtest|reproducible_build SOURCE_DIR VERSION
#
# The Debian package checked with Debian's own tools, on a copy of the source tree:
#   autopkgtest:        builds the package and runs its tests (debian/tests/) with autopkgtest's
#                       null runner, which installs the package and what its tests need on this
#                       machine;
#   reproducible_build: reprotest builds the package twice under varied build environments and
#                       expects identical packages, showing diffoscope's account of a difference.
# Both run only where system_wide_checks_wanted (scripts/lib/common.sh) says so, and otherwise
# skip (status 77) with a line that says how to run them. reprotest also skips so, before it
# builds anything, where the machine refuses what its variations take from the kernel (a user
# namespace, a FUSE mount: reprotest_skip_line in scripts/lib/common.sh).
set -euo pipefail

mode=$1
source_dir=$2
version=$3
source "$source_dir/scripts/lib/common.sh"
if ! system_wide_checks_wanted; then
    echo "$PLONKO_SYSTEM_WIDE_CHECKS_SKIPPED"
    exit 77
fi
source "$(dirname "${BASH_SOURCE[0]}")/installed_game_checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/package_build.sh"

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
tree=$work/plonko-$version
copy_packaging_tree "$source_dir" "$tree"

# reprotest's default variations, less those this check cannot give. Each left out with why:
#   user_group: building as another user needs a second account and a sudo rule to switch to
#               it; the check creates no accounts on the machine.
# Every other one works here: the build path, the kernel's name and the address space layout
# (setarch), the number of processors, the clock (faketime), the order of files in folders
# (disorderfs, through FUSE), the host and domain names (a namespace of their own), the home
# folder, the locale (locales-all), the search path, the time zone and the umask.
readonly REPROTEST_VARIATIONS=+all,-user_group

case $mode in
    autopkgtest)
        build_package "$tree" "$work/package.log"
        package=$work/plonko_${version}_$(dpkg --print-architecture).deb
        started=$SECONDS
        if "${as_root[@]}" autopkgtest --no-built-binaries "$package" "$tree" -- null \
            >"$work/autopkgtest.log" 2>&1; then
            sed -n '/@@@ summary$/,$p' "$work/autopkgtest.log"
        else
            cat "$work/autopkgtest.log" >&2
            fail "autopkgtest found a failing test of the installed package"
        fi
        echo "autopkgtest took $((SECONDS - started)) s"
        ;;
    reproducible_build)
        refused=$(reprotest_skip_line)
        if [ -n "$refused" ]; then
            echo "$refused"
            exit 77
        fi
        started=$SECONDS
        if (cd "$tree" && reprotest --variations="$REPROTEST_VARIATIONS" --store-dir="$work/reprotest" .) \
            >"$work/reprotest.log" 2>&1; then
            grep -A 1 -E '^Reproduction successful|^No differences' "$work/reprotest.log" || true
        else
            if compgen -G "$work/reprotest/*.diffoscope.out" >/dev/null; then
                cat "$work"/reprotest/*.diffoscope.out >&2
                fail "two builds of the package under varied environments differ (variations $REPROTEST_VARIATIONS)"
            else
                tail -n 150 "$work/reprotest.log" >&2
                fail "reprotest could not build the package twice (variations $REPROTEST_VARIATIONS)"
            fi
        fi
        echo "reprotest ($REPROTEST_VARIATIONS) took $((SECONDS - started)) s"
        ;;
    *) echo "usage: $0 autopkgtest|reproducible_build SOURCE_DIR VERSION" >&2; exit 2 ;;
esac
finish_checks "$mode"
