#!/usr/bin/env bash
# licence_check.sh SOURCE_DIR
#
# The game's licence is told in three places that must agree: LICENSE at the top of the tree,
# debian/copyright (which calls it Expat, Debian's name for it) and the software centre's file
# (which calls it MIT, its SPDX name). Checks that LICENSE holds the same permission text and
# copyright holder as debian/copyright, that debian/copyright puts every file under it, and that
# the software centre's file names it for the game and for the file itself.
set -euo pipefail

source_dir=$1
licence=$source_dir/LICENSE
copyright=$source_dir/debian/copyright
metainfo=$source_dir/data/io.github.plonko.Plonko.metainfo.xml

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

[ -f "$licence" ] || { echo "FAILED: there is no LICENSE at the top of the tree" >&2; exit 1; }

# The stand-alone "License: Expat" paragraph of debian/copyright, unfolded: its lines without
# their leading space, and " ." as the empty line it stands for.
debian_text=$(awk '
    in_text && /^[^ ]/ { exit }
    in_text { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }
    previous == "" && $0 == "License: Expat" { in_text = 1 }
    { previous = $0 }' "$copyright")
licence_text=$(sed -n '/^Permission is hereby granted/,$p' "$licence")
[ -n "$debian_text" ] || fail "debian/copyright has no stand-alone License: Expat paragraph"
[ "$licence_text" = "$debian_text" ] ||
    fail "the permission text of LICENSE differs from debian/copyright's:
$(diff <(echo "$debian_text") <(echo "$licence_text") || true)"

# The holder named for every file, and the licence they are under.
files_stanza=$(awk '/^Files: \*$/ { in_stanza = 1 } in_stanza && /^$/ { exit } in_stanza' "$copyright")
holder=$(sed -n 's/^Copyright: //p' <<<"$files_stanza")
grep -qx 'License: Expat' <<<"$files_stanza" || fail "debian/copyright does not put every file under Expat"
[ -n "$holder" ] && grep -qx "Copyright $holder" "$licence" ||
    fail "LICENSE does not say \"Copyright $holder\", as debian/copyright does"

for element in project_license metadata_license; do
    grep -qx "  <$element>MIT</$element>" "$metainfo" ||
        fail "the software centre's file does not give MIT as its $element"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "LICENSE, debian/copyright and the software centre's file agree on the licence"
