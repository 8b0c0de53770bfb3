#!/usr/bin/env bash
# package_list_check.sh [--lists FILE] [--files TABLE] SOURCE_DIR BUILD_DIR [WEB_BUILD_DIR]
# package_list_check.sh --write-files TABLE SOURCE_DIR BUILD_DIR [WEB_BUILD_DIR]
#
# A fresh Debian machine gets only what scripts/play and scripts/test install: the packages
# listed in scripts/lib/common.sh (every PLONKO_..._PACKAGES list there), what those depend on
# (Depends and Pre-Depends, through any depth; apt installs no recommendations for them), and
# the essential packages with what they depend on. This check fails when the build in
# BUILD_DIR, or the web build in WEB_BUILD_DIR, used a file of any other package, and names the
# package to add with a file of it. With --lists, the lists are read from FILE in place of
# common.sh (a copy of it with a package taken out, to see the check fail).
# Reading the files the builds used and their packages is most of the check's time, and the
# same for any lists: --write-files reads them into TABLE and stops there, and --files takes
# them from a TABLE so written for the same builds, so that the check and its runs on copies of
# the lists read them once.
# The files the build used:
#   - those named in its rules (build.ninja): the compiler and tools, the libraries it links,
#     and the CMake files it read at its configure step, packages' own configuration included;
#   - the programs CMake found (its cache), which its configure step may have run;
#   - the headers the compiler read (ninja's log of them, after a build).
# The files the web build used: those named in its rules, its compilers and the headers they
# read, as above; and what the compilers (emscripten's) run on their own: the Python their
# wrapper runs, their scripts, the tools their configuration names (LLVM's, Binaryen's,
# Node.js) and the Node.js modules their JavaScript optimiser loads through NODE_PATH. The
# programs CMake found for it are left out: emscripten's toolchain names its own archiver,
# and the host's tools that CMake finds beside it are never run. With a web build the browser
# tests run too: the programs they start (each engine's browser, driver and X server, and
# Node.js) count as used.
# Files of the project and of the build folders are their own. A file outside them that no
# package owns fails too: a fresh machine would not have it either. Skips (status 77) where the
# build is not a Ninja build or the machine has no package database.
set -euo pipefail

lists_file= files_table= table_to_write=
while :; do
    case ${1:-} in
        --lists) lists_file=$(realpath "$2") ;;
        --files) files_table=$2 ;;
        --write-files) table_to_write=$2 ;;
        *) break ;;
    esac
    shift 2
done
source_dir=$(realpath "$1")
build_dir=$(realpath "$2")
web_build_dir=
if [ -n "${3:-}" ]; then web_build_dir=$(realpath "$3"); fi
source "${lists_file:-$source_dir/scripts/lib/common.sh}"

if [ ! -f "$build_dir/build.ninja" ] || ! command -v dpkg-query >/dev/null 2>&1; then
    echo "no Ninja build in $build_dir, or no package database here: nothing to check"
    exit 77
fi
if [ -n "$web_build_dir" ] && [ ! -f "$web_build_dir/build.ninja" ]; then
    echo "note: no Ninja build in $web_build_dir: the web build's files are not checked"
    web_build_dir=
fi

listed=()
for list in $(compgen -A arrayvar PLONKO_); do
    [[ $list == *_PACKAGES ]] || continue
    declare -n packages=$list
    listed+=("${packages[@]}")
    unset -n packages
done

# The packages a fresh machine has after the scripts, from this machine's package database.
# Where a dependency has alternatives, the first one installed here stands for it; a name no
# package has (a virtual one) stands for every installed package that provides it.
installed_closure() {
    dpkg-query -W -f='${db:Status-Status}\t${Package}\t${Essential}\t${Provides}\t${Pre-Depends}, ${Depends}\n' |
        awk -F '\t' -v listed="${listed[*]}" '
            function bare(name) {  # a name without its version or architecture
                sub(/\(.*/, "", name); sub(/:.*/, "", name); gsub(/[[:space:]]/, "", name)
                return name
            }
            function add(name,   provider, count, i, names) {
                if (name == "") return
                if (name in installed) {
                    if (!(name in present)) { present[name] = 1; queue[++queued] = name }
                    return
                }
                count = split(providers[name], names, " ")
                for (i = 1; i <= count; ++i) add(names[i])
            }
            function present_alternative(alternatives,   count, i, choices, name) {
                count = split(alternatives, choices, "|")
                for (i = 1; i <= count; ++i) {
                    name = bare(choices[i])
                    if (name in installed || providers[name] != "") return name
                }
                return ""
            }
            $1 != "not-installed" && $1 != "config-files" {
                installed[$2] = 1
                depends[$2] = $5
                if ($3 == "yes") essential[$2] = 1
                count = split($4, provided, ",")
                for (i = 1; i <= count; ++i) providers[bare(provided[i])] = providers[bare(provided[i])] " " $2
            }
            END {
                count = split(listed, names, " ")
                for (i = 1; i <= count; ++i) add(names[i])
                for (name in essential) add(name)
                for (next_one = 1; next_one <= queued; ++next_one) {
                    count = split(depends[queue[next_one]], dependencies, ",")
                    for (i = 1; i <= count; ++i) add(present_alternative(dependencies[i]))
                }
                for (name in present) print name
            }'
}

# Absolute paths of files a build in the folder named in its rules and read as headers, one a
# line, as the build names them.
named_and_read_files() {
    # Every path that stands as a word of its own (or after = or a quote) in the rules; the
    # headers of the include folders they name come from ninja's log below.
    grep -ohP '(?:^|(?<=[\s="]))/[^\s;:"$]+' "$1"/build.ninja "$1"/CMakeFiles/rules.ninja 2>/dev/null || true
    ninja -C "$1" -t deps 2>/dev/null | sed -n 's/^[[:space:]]\+\(\/.*\)$/\1/p'
}

# A cache entry of the build in the folder: its value, whatever its type.
cached() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }

# Absolute paths of files the build used, one a line, as the build names them.
used_files() {
    named_and_read_files "$build_dir"
    # The programs CMake found, which its configure step may have run (pkg-config). The
    # libraries it found count where the rules above name them: one found and never linked (an
    # optional part of a library's package) does not.
    sed -n 's/^[A-Za-z0-9_]*:FILEPATH=\(\/.*\)$/\1/p' "$build_dir/CMakeCache.txt" | tr ';' '\n' |
        while IFS= read -r found; do
            if [ -x "$found" ]; then echo "$found"; fi
        done
}

# A setting of emscripten's configuration, as its compiler reads it (the environment's EM_...
# first, then its configuration file), without a list's brackets and quotes.
emscripten_setting() { "$1" "$2" 2>/dev/null | tr -d "[]'\"" | tr ',' '\n' | sed 's/^ *//'; }

# A variable that build_web (scripts/lib/common.sh) sets for the web build, as it sets it.
web_build_variable() {
    declare -f build_web | sed -n "s/.*export $1=\([^ ;]*\).*/\1/p"
}

# Absolute paths of files the web build used, one a line, as the build or emscripten names them.
web_used_files() {
    named_and_read_files "$web_build_dir"
    local compiler emscripten em_config llvm binaryen clang_version llvm_version tool module folder
    for compiler in $(cached "$web_build_dir" CMAKE_C_COMPILER) $(cached "$web_build_dir" CMAKE_CXX_COMPILER); do
        echo "$compiler"
        emscripten=$(dirname "$(realpath "$compiler")")
    done
    [ -n "${emscripten:-}" ] || return 0
    # Its wrapper runs its Python scripts with the Python that EMSDK_PYTHON names, else python3.
    command -v "$(web_build_variable EMSDK_PYTHON || true)" || command -v python3 || true
    printf '%s\n' "$emscripten"/*.py
    em_config=$emscripten/em-config.py
    [ -f "$em_config" ] || em_config=$(command -v em-config || true)
    [ -n "$em_config" ] || return 0
    llvm=$(emscripten_setting "$em_config" LLVM_ROOT)
    binaryen=$(emscripten_setting "$em_config" BINARYEN_ROOT)
    clang_version=$(emscripten_setting "$em_config" CLANG_ADD_VERSION)
    llvm_version=$(emscripten_setting "$em_config" LLVM_ADD_VERSION)
    for tool in clang clang++; do echo "$llvm/$tool${clang_version:+-$clang_version}"; done
    for tool in wasm-ld llvm-ar llvm-ranlib llvm-nm; do echo "$llvm/$tool${llvm_version:+-$llvm_version}"; done
    for tool in wasm-opt wasm-metadce wasm-emscripten-finalize; do echo "$binaryen/bin/$tool"; done
    emscripten_setting "$em_config" NODE_JS | head -n 1
    # The modules its JavaScript tools load that are not Node.js's own: those found along NODE_PATH.
    { grep -ohP "require\(['\"]\K[^'\"./][^'\"]*" "$emscripten"/tools/*.js "$emscripten"/tools/*.mjs 2>/dev/null || true; } |
        LC_ALL=C sort -u | while IFS= read -r module; do
            while IFS= read -r folder; do
                if [ -n "$folder" ] && [ -d "$folder/$module" ]; then find -L "$folder/$module" -type f; fi
            done < <(web_build_variable NODE_PATH | tr ':' '\n')
        done
}

# Absolute paths of the programs the browser tests start, one a line: each engine's browser, its
# driver where it has one and its virtual X server (scripts/lib/browser.mjs names them), and the
# Node.js that runs the tests.
browser_test_programs() {
    command -v node || { echo "FAILED: the browser tests need Node.js (node), which is not found" >&2; return 1; }
    node "$source_dir/scripts/lib/browser.mjs" programs ||
        { echo "FAILED: the browser tests' programs could not be listed (are their drivers installed? npm ci in tests/web)" >&2; return 1; }
}

# The other spelling of a path on a merged /usr: /lib/x and /usr/lib/x are the same file, and
# the package database holds only the one its package ships.
other_spelling() {
    case $1 in
        /usr/bin/* | /usr/sbin/* | /usr/lib/* | /usr/lib32/* | /usr/lib64/* | /usr/libx32/*) echo "${1#/usr}" ;;
        /bin/* | /sbin/* | /lib/* | /lib32/* | /lib64/* | /libx32/*) echo "/usr$1" ;;
    esac
}

# The names one file goes by, in the order asked: as the build names it, each link on the way to
# the file itself, and each of those in its other spelling.
names_of() {
    local path=$1 hops=0 target
    while :; do
        echo "$path"
        other_spelling "$path"
        [ -L "$path" ] && [ "$hops" -lt 20 ] || break
        target=$(readlink "$path")
        [[ $target == /* ]] || target=$(dirname "$path")/$target
        path=$target
        hops=$((hops + 1))
    done
    path=$(realpath "$1")
    echo "$path"
    other_spelling "$path"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Whether the path is the project's or a build's own.
own() {
    case $1/ in "$source_dir"/* | "$build_dir"/*) return 0 ;; esac
    [ -n "$web_build_dir" ] && case $1/ in "$web_build_dir"/*) return 0 ;; esac
    return 1
}

# The files the builds used outside the project and its builds, each with the packages that own
# it, separated by commas (none for a file no package owns): "/path<TAB>package, package" lines.
read_files_and_owners() {
    if [ -n "$web_build_dir" ]; then browser_test_programs >"$work/browser_test_programs"; fi

    # The files outside the project and its builds, each with the names it may be found by.
    {
        used_files
        if [ -n "$web_build_dir" ]; then
            web_used_files
            cat "$work/browser_test_programs"
        fi
    } | LC_ALL=C sort -u | while IFS= read -r file; do
        [ -f "$file" ] || continue
        if own "$(realpath "$file")" || own "$file"; then continue; fi
        names_of "$file" | while IFS= read -r name; do printf '%s\t%s\n' "$file" "$name"; done
    done >"$work/names"

    # Who owns each name, from one query of the package database: "package: /path" lines.
    cut -f 2 "$work/names" | LC_ALL=C sort -u | xargs -r -d '\n' dpkg-query -S 2>/dev/null |
        grep -v '^diversion by ' | sed 's/: \//\t\//' >"$work/owners" || true

    # Each file's packages, through the first of its names that a package owns.
    awk -F '\t' '
        FILENAME == ARGV[1] { owners[$2] = $1; next }
        !($1 in seen) { seen[$1] = 1; order[++files] = $1 }
        !($1 in owned) && ($2 in owners) { owned[$1] = owners[$2] }
        END { for (i = 1; i <= files; ++i) print order[i] "\t" (order[i] in owned ? owned[order[i]] : "") }
    ' "$work/owners" "$work/names"
}

# A written table starts with the builds it was read from, so that one of other builds (a
# folder reconfigured with or without its web build) is never taken for these.
builds_line=$(printf 'builds\t%s\t%s' "$build_dir" "$web_build_dir")
if [ -n "$files_table" ]; then
    [ -f "$files_table" ] ||
        { echo "FAILED: no table of the files the builds used at $files_table (install.packages_listed_read writes it)" >&2; exit 1; }
    if [ "$(head -n 1 "$files_table")" != "$builds_line" ]; then
        echo "FAILED: the table $files_table was read from other builds: $(head -n 1 "$files_table")" >&2
        exit 1
    fi
    tail -n +2 "$files_table" >"$work/files"
else
    read_files_and_owners >"$work/files"
fi

# A reading that missed a build's compiler or every system header it read would pass on
# nothing: a build not yet run, or a ninja whose log reads otherwise.
# Read from the file, not through a pipe: a grep -q that stops at the first match would end its
# writer early, and under pipefail that reads as no match.
read_in_full() {
    local what=$1 compiler=$2 headers=$3
    if ! awk -F '\t' -v compiler="$compiler" -v headers="$headers" '
            $1 == compiler { has_compiler = 1 }
            index($1, headers) > 0 { has_headers = 1 }
            END { exit !(has_compiler && has_headers) }' "$work/files"; then
        echo "FAILED: the $what's files were not read: its compiler ($compiler) or the system headers it read" \
            "($headers...) are not among them (is the build done?)" >&2
        exit 1
    fi
}
read_in_full build "$(cached "$build_dir" CMAKE_CXX_COMPILER)" /usr/include/
if [ -n "$web_build_dir" ]; then
    read_in_full "web build" "$(cached "$web_build_dir" CMAKE_CXX_COMPILER)" /sysroot/include/
fi

if [ -n "$table_to_write" ]; then
    # Whole or not at all: the checks that take it never read one half written.
    { echo "$builds_line"; cat "$work/files"; } >"$table_to_write.partial"
    mv "$table_to_write.partial" "$table_to_write"
    echo "read the $(wc -l <"$work/files") files the build${web_build_dir:+ and the web build} used, with their packages, into $table_to_write"
    exit 0
fi

installed_closure | LC_ALL=C sort -u >"$work/present"
for package in "${listed[@]}"; do
    dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed ||
        echo "note: $package is listed but not installed here; run scripts/test to install it"
done

# The files whose packages (any of them, for a file several packages share) are none present.
awk -F '\t' '
    FILENAME == ARGV[1] { present[$1] = 1; next }
    $2 == "" { print "\t" $1; next }
    {
        count = split($2, owners, /, */)
        for (i = 1; i <= count; ++i) { sub(/:.*/, "", owners[i]); if (owners[i] in present) next }
        print owners[1] "\t" $1
    }
' "$work/present" "$work/files" >"$work/missing"

if [ ! -s "$work/missing" ]; then
    echo "every file the build${web_build_dir:+ and the web build} used comes from the project, its builds or a package the scripts install ($(wc -l <"$work/files") files, against $(wc -l <"$work/present") packages)"
    exit 0
fi
awk -F '\t' '
    $1 != "" { if (!($1 in files)) { order[++packages] = $1; example[$1] = $2 } ++files[$1] }
    $1 == "" { unowned[++strays] = $2 }
    END {
        print "FAILED: the build uses files that a fresh machine set up by scripts/play or scripts/test would not have."
        for (i = 1; i <= packages; ++i) {
            p = order[i]
            printf "  add %s: the build uses %d file(s) of it, such as %s\n", p, files[p], example[p]
        }
        if (packages > 0) {
            print "  to PLONKO_BUILD_PACKAGES (what the game itself needs), PLONKO_TEST_PACKAGES (what only the"
            print "  tests need) or PLONKO_WEB_PACKAGES (what builds the web version) in scripts/lib/common.sh."
        }
        for (i = 1; i <= strays; ++i) {
            printf "  %s: no Debian package owns it; build with one that a package has, and list that package\n", unowned[i]
        }
    }' "$work/missing" >&2
exit 1
