#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages tervalink, tervalink-cli, tervalink-common and kestrolog-emulator
# (with the debug symbols of the programs, *-dbgsym) from this checkout:
#   scripts/build-packages.sh [FOLDER]     into FOLDER, by default build-deb/
# The files of the working tree that git tracks or would track (not those it ignores) are copied to
# FOLDER/tervalink-<version>/ with packaging/debian/ as its debian/, and dpkg-buildpackage builds
# the binary packages there, unsigned: the compiler and linker flags come from dpkg-buildflags,
# the dependencies from dpkg-shlibdeps. SOURCE_DATE_EPOCH is the time of the last commit (unless
# it is set already), so that two builds of one commit give the same .deb files. The build
# dependencies are in packaging/debian/control (scripts/install-deps.sh --test installs them).
# Builds in parallel on every core unless DEB_BUILD_OPTIONS says otherwise; with
# CMAKE_CXX_COMPILER_LAUNCHER=ccache in the environment the compiler runs through ccache.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-build-deb}
marker=.tervalink-packages
# The folder is emptied first: only one this script made, or a new one.
if [[ -e "$out" && ! -e "$out/$marker" ]]; then
    if [[ ! -d "$out" || -n "$(ls -A "$out")" ]]; then
        echo "build-packages: $out exists and was not made by this script; give another folder" >&2
        exit 2
    fi
fi
rm -rf "$out"
mkdir -p "$out"
touch "$out/$marker"
out=$(realpath "$out")

version=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH
if [[ -z "${DEB_BUILD_OPTIONS:-}" ]]; then
    export DEB_BUILD_OPTIONS="parallel=$(nproc 2>/dev/null || echo 2)"
fi

source_dir="$out/tervalink-$version"
mkdir "$source_dir"
# Tracked files deleted in the working tree are left out, as a commit of it would. The copies
# carry the time of the commit, not of the checkout, since resources built into the program
# record the times of their files.
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
    [[ -e "$file" || -L "$file" ]] && printf '%s\0' "$file"
done | tar --create --null --files-from=- --mtime="@$SOURCE_DATE_EPOCH" |
    tar --extract --directory="$source_dir"
cp -r packaging/debian "$source_dir/debian"

echo "== building the packages of Tervalink $version in $source_dir" \
    "(SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH, DEB_BUILD_OPTIONS=$DEB_BUILD_OPTIONS)"
log="$out/build.log"
start=$(date +%s)
if ! (cd "$source_dir" && dpkg-buildpackage --build=binary --no-sign) >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "build-packages: dpkg-buildpackage failed; the whole log is $log" >&2
    exit 1
fi
echo "built in $(($(date +%s) - start)) s (log: $log):"
(cd "$out" && ls -l -- *.deb)
