#!/usr/bin/env bash
# package_list_removal_check.sh [--files TABLE] PACKAGE SOURCE_DIR BUILD_DIR [WEB_BUILD_DIR]
#
# The package check (package_list_check.sh) on a copy of scripts/lib/common.sh with PACKAGE
# taken out of its lists, where the builds use files of it: the check must fail and name it.
# A check that took every package installed here for one a fresh machine has would pass. The
# check's skip (status 77) passes through. --files: the check takes the files the builds used
# from TABLE (package_list_check.sh --write-files), as the check on the lists themselves does.
set -euo pipefail

files_option=()
if [ "${1:-}" = --files ]; then
    files_option=(--files "$2")
    shift 2
fi
package=$1
source_dir=$(realpath "$2")
shift 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Taken out as a word of a list, wherever it stands in it, from the list's opening to its close.
awk -v package="$package" '
    BEGIN { word = package; gsub(/[.+]/, "\\\\&", word); word = "[ (]" word "[ )]" }
    /^PLONKO_[A-Z_]*_PACKAGES=\(/ { in_list = 1 }
    in_list {
        $0 = " " $0 " "
        while (match($0, word)) $0 = substr($0, 1, RSTART) substr($0, RSTART + RLENGTH - 1)
        $0 = substr($0, 2, length($0) - 2)
        if ($0 ~ /\)/) in_list = 0
    }
    { print }' "$source_dir/scripts/lib/common.sh" >"$work/common.sh"
if cmp -s "$source_dir/scripts/lib/common.sh" "$work/common.sh"; then
    echo "FAILED: $package is in none of the lists of scripts/lib/common.sh: nothing to take out" >&2
    exit 1
fi
(
    source "$work/common.sh"
    for list in $(compgen -A arrayvar PLONKO_); do
        declare -n packages=$list
        for listed in "${packages[@]}"; do
            if [ "$listed" = "$package" ]; then
                echo "FAILED: $package is still in $list of the copy" >&2
                exit 1
            fi
        done
        unset -n packages
    done
)

status=0
bash "$(dirname "${BASH_SOURCE[0]}")/package_list_check.sh" --lists "$work/common.sh" "${files_option[@]}" "$source_dir" "$@" \
    >"$work/said" 2>&1 || status=$?
[ "$status" -ne 77 ] || { cat "$work/said"; exit 77; }
if [ "$status" -eq 0 ]; then
    echo "FAILED: the check passed with $package taken out of the lists; it said:" >&2
    cat "$work/said" >&2
    exit 1
fi
if ! grep -q "^  add $package: " "$work/said"; then
    echo "FAILED: the check failed with $package taken out of the lists, but did not name it; it said:" >&2
    cat "$work/said" >&2
    exit 1
fi
echo "with $package taken out of the lists, the check fails and names it:"
grep "^  add $package: " "$work/said"
