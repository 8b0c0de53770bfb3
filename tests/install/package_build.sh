# package_build.sh: sourced by the checks of the Debian package (package_check.sh,
# package_ci_checks.sh).
#   copy_packaging_tree SOURCE_DIR TREE
#       copies the source tree to TREE as a packager gets it: without the build folders and the
#       version control's files, since a package build writes into debian/ and the folder above;
#   build_package TREE LOG
#       builds the binary packages from TREE as a packager does (dpkg-buildpackage -us -uc -b),
#       into the folder above TREE, its output in LOG; shows the log's end and exits on failure.

copy_packaging_tree() {
    local source_dir=$1 tree=$2
    mkdir "$tree"
    find "$source_dir" -mindepth 1 -maxdepth 1 ! -name .git ! -name 'build*' ! -name 'obj-*' \
        -exec cp -a {} "$tree/" \;
}

build_package() {
    local tree=$1 log=$2
    local started=$SECONDS
    (cd "$tree" && dpkg-buildpackage -us -uc -b -J2) >"$log" 2>&1 ||
        { tail -n 60 "$log" >&2; echo "FAILED: dpkg-buildpackage" >&2; exit 1; }
    echo "dpkg-buildpackage took $((SECONDS - started)) s"
}
