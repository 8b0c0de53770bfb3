#!/usr/bin/env bash
# The Windows zip as a player gets it: it unpacks to plonko.exe, README.txt and LICENSE.txt and
# nothing else, it is at most 1 MB, plonko.exe is a windowed 64-bit program that imports no DLL
# but Windows' own, and a second build of the same sources, in another folder, gives the same
# bytes.
# usage: zip_check.sh ZIP OBJDUMP SOURCE_FOLDER TOOL_CHAIN_FILE
set -euo pipefail
zip=$1 objdump=$2 source=$3 tool_chain=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

size=$(stat -c %s "$zip")
[ "$size" -le 1048576 ] || fail "the zip takes $size bytes, more than 1 MB"

unzip -q "$zip" -d "$scratch/unpacked"
listed=$(cd "$scratch/unpacked" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$listed" = "./LICENSE.txt ./README.txt ./plonko.exe " ] || fail "the zip unpacks to: $listed"

headers=$("$objdump" -p "$scratch/unpacked/plonko.exe")
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "plonko.exe is not a windowed program"
grep -q 'Magic.*020b' <<<"$headers" || fail "plonko.exe is not a 64-bit program"
# The system's own DLLs that the game may import, and none other (no C++ runtime, no thread
# library beside it).
allowed=" kernel32.dll user32.dll gdi32.dll winmm.dll ole32.dll oleaut32.dll windowscodecs.dll bcrypt.dll msvcrt.dll "
while read -r dll; do
    [[ "$allowed" == *" ${dll,,} "* ]] || fail "plonko.exe imports $dll, which is not Windows' own"
done < <(sed -n 's/^\s*DLL Name: //p' <<<"$headers")

cmake -S "$source" -B "$scratch/again" -G Ninja --toolchain "$tool_chain" -DPLONKO_BUILD_TESTS=OFF >"$scratch/log" 2>&1 ||
    { cat "$scratch/log"; fail "the second build did not configure"; }
cmake --build "$scratch/again" --target plonko_windows_zip --parallel 2 >>"$scratch/log" 2>&1 ||
    { cat "$scratch/log"; fail "the second build failed"; }
cmp "$zip" "$scratch/again/$(basename "$zip")" || fail "a second build gives other bytes"
echo "the zip holds the three files in $size bytes; plonko.exe imports Windows' own DLLs only; a second build gives the same bytes"
