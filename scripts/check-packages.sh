#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian packages as a maintainer and a user meet them, on this machine:
#   scripts/check-packages.sh                 builds them (scripts/build-packages.sh, build-deb/)
#                                             and checks them
#   scripts/check-packages.sh --debs FOLDER   checks the packages built into FOLDER
#   scripts/check-packages.sh --twice         builds them twice, in two folders, and checks
#                                             that both builds gave the same .deb files
#                                             (diffoscope shows the difference when not)
# The checks: lintian (any error or warning fails), the AppStream metadata (appstreamcli),
# the menu entries (desktop-file-validate), tervalink-cli linking no Qt library beyond Core and
# Serial Port; then the packages are installed into this machine with apt-get, the installed
# programs are run from their installed places (the versions, tervalink-cli listing the port
# of the installed emulator and reading it, the window starting offscreen and running until
# stopped, both menu entries' commands), the packages are purged again, and nothing they
# brought may be left in /usr. Needs root or sudo (scripts/install-deps.sh --test installs
# the tools), and refuses to run when a package of the set is installed already. Exits non-zero
# on the first failed check; the machine is left as it was found in every case.
set -euo pipefail
cd "$(dirname "$0")/.."

debs=""
twice=false
while [[ $# -gt 0 ]]; do
    case "$1" in
        --debs) debs=$2; shift 2 ;;
        --twice) twice=true; shift ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done

fail() { echo "FAIL: $*" >&2; exit 1; }
started=$(date +%s)

packages=(tervalink tervalink-cli tervalink-common kestrolog-emulator)
version=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)

if $twice; then
    echo "== two builds of the same sources"
    # Both at the time of the same commit, even if another commit comes in between.
    SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
    export SOURCE_DATE_EPOCH
    scripts/build-packages.sh build-deb
    scripts/build-packages.sh build-deb-again
    same=true
    for deb in build-deb/*.deb; do
        name=$(basename "$deb")
        first=$(sha256sum <"$deb" | cut -d' ' -f1)
        second=$(sha256sum <"build-deb-again/$name" | cut -d' ' -f1)
        echo "$first  $name"
        if [[ "$first" != "$second" ]]; then
            same=false
            echo "$second  $name (second build): differs" >&2
            if command -v diffoscope >/dev/null; then
                diffoscope "$deb" "build-deb-again/$name" >&2 || true
            fi
        fi
    done
    $same || fail "the two builds gave different packages"
    echo "both builds gave the same packages"
    debs=build-deb
fi
if [[ -z "$debs" ]]; then
    scripts/build-packages.sh build-deb
    debs=build-deb
fi
debs=$(realpath "$debs")
built=$(date +%s)

arch=$(dpkg --print-architecture)
deb_of() { echo "$debs/${1}_${version}_$arch.deb"; }
deb_all() { echo "$debs/${1}_${version}_all.deb"; }
files=("$(deb_of tervalink)" "$(deb_of tervalink-cli)" "$(deb_all tervalink-common)"
       "$(deb_of kestrolog-emulator)")
for file in "${files[@]}"; do
    [[ -f "$file" ]] || fail "$file was not built"
done

tmp=$(mktemp -d)
installed=false
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || fail "installing the packages needs root or sudo"
    sudo_cmd=(sudo)
fi
apt_options=(-y -qq --no-install-recommends -o DPkg::Lock::Timeout=120)
purge_installed() {
    if $installed; then
        echo "== removing the packages"
        # Everything the installation brought: the packages of the set and what they pulled in.
        mapfile -t brought < <(comm -13 "$tmp/packages-before" <(installed_packages))
        DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get purge "${apt_options[@]}" \
            "${brought[@]}" >"$tmp/purge.log" 2>&1 || { cat "$tmp/purge.log" >&2; return 1; }
        installed=false
        echo "purged: ${brought[*]}"
    fi
}
cleanup() {
    purge_installed || echo "the packages could not be purged: remove them by hand" >&2
    rm -rf "$tmp"
}
trap cleanup EXIT
installed_packages() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 ~ /^.i/ {print $2}' | LC_ALL=C sort; }

echo "== lintian"
# Info tags are shown but pass; any warning or error fails.
status=0
lintian --info --fail-on error,warning "$debs"/*.deb >"$tmp/lintian.txt" 2>&1 || status=$?
grep -v '^running with root privileges' "$tmp/lintian.txt" || true
[[ $status -eq 0 ]] || fail "lintian found errors or warnings (status $status)"
echo "lintian: no errors or warnings"

echo "== contents"
unpacked="$tmp/unpacked"
for file in "${files[@]}"; do
    dpkg-deb --extract "$file" "$unpacked"
done
metainfo=("$unpacked"/usr/share/metainfo/*.metainfo.xml)
[[ ${#metainfo[@]} -eq 1 && -f "${metainfo[0]}" ]] || fail "not exactly one metainfo file"
# The metadata, and that its menu entry and icon are there as it names them.
appstreamcli validate-tree --no-net --explain "$unpacked" || fail "the AppStream metadata is not valid"
# The screenshots it names are those of docs/screenshots, published beside the homepage.
for shot in $(sed -n 's|.*<image[^>]*>.*/screenshots/\([^<]*\)</image>.*|\1|p' "${metainfo[0]}"); do
    [[ -f "docs/screenshots/$shot" ]] || fail "the metadata shows $shot, which docs/screenshots lacks"
done
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop || fail "a menu entry is not valid"
echo "menu entries valid"
for size in 48 64 128 256; do
    [[ -f "$unpacked/usr/share/icons/hicolor/${size}x${size}/apps/tervalink.png" ]] \
        || fail "no icon of $size px"
done
# A machine without a desktop gets tervalink-cli with Qt's core and serial port libraries only.
qt_libraries=$(objdump -p "$unpacked/usr/bin/tervalink-cli" | awk '$1 == "NEEDED" {print $2}' |
    grep -Ei 'qt|qcustomplot' | LC_ALL=C sort | xargs)
[[ "$qt_libraries" == "libQt5Core.so.5 libQt5SerialPort.so.5" ]] \
    || fail "tervalink-cli links $qt_libraries"
cli_depends=$(dpkg-deb --field "$(deb_of tervalink-cli)" Depends)
if grep -Eq 'libqt5(gui|widgets)|qcustomplot' <<<"$cli_depends"; then
    fail "tervalink-cli depends on graphical libraries: $cli_depends"
fi
echo "tervalink-cli: $qt_libraries"
for file in "${files[@]}"; do
    echo "-- $(basename "$file")"
    dpkg-deb --field "$file" Depends Recommends Suggests Built-Using
done

echo "== installing the packages"
for package in "${packages[@]}"; do
    if dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null | grep -q '^.i'; then
        fail "$package is installed on this machine already; the check installs and removes it"
    fi
done
find /usr -xdev | LC_ALL=C sort >"$tmp/usr-before"
installed_packages >"$tmp/packages-before"
installed=true
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install "${apt_options[@]}" "${files[@]}" \
    >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log" >&2; fail "the packages did not install"; }
echo "installed: $(comm -13 "$tmp/packages-before" <(installed_packages) | xargs)"

echo "== the installed programs"
home="$tmp/home"
runtime="$tmp/runtime"
mkdir -p "$home" && mkdir -m 700 "$runtime"
# As a user would start them: from the PATH, in a home and runtime folder of their own.
run() { env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8 "$@"; }
[[ "$(command -v tervalink)" == /usr/bin/tervalink ]] || fail "tervalink is not /usr/bin/tervalink"
for program in tervalink tervalink-cli kestrolog-emulator; do
    output=$(run "$program" --version) || fail "$program --version failed"
    [[ "$output" == "$program $version" ]] || fail "$program --version says '$output'"
    echo "$output"
done
run tervalink --help | grep -q '^Użycie: tervalink' || fail "tervalink --help without a display"
run env LANG=en_GB.UTF-8 tervalink --help | grep -q '^Usage: tervalink' \
    || fail "tervalink --help in English, from the installed catalogue"
for page in tervalink tervalink-en tervalink-cli kestrolog-emulator; do
    man -w "$page" >/dev/null 2>&1 || fail "no manual page for $page"
done
echo "manual pages found"

# The installed emulator's port, as tervalink-cli sees it.
run kestrolog-emulator --number 0 --quiet >"$tmp/emulator.out" 2>&1 </dev/null &
emulator=$!
for _ in $(seq 50); do
    grep -q '^READY' "$tmp/emulator.out" && break
    sleep 0.1
done
grep -q '^READY' "$tmp/emulator.out" || { kill "$emulator"; fail "the installed emulator did not start"; }
ports=$(run tervalink-cli ports 2>&1) || { kill "$emulator"; fail "tervalink-cli ports: $ports"; }
grep -qx ttyV0 <<<"$ports" || { kill "$emulator"; fail "tervalink-cli ports does not list ttyV0: $ports"; }
echo "tervalink-cli ports: $(xargs <<<"$ports")"
info=$(run tervalink-cli --port ttyV0 info 2>&1) || { kill "$emulator"; fail "tervalink-cli info: $info"; }
kill "$emulator"
wait "$emulator" || true
echo "tervalink-cli info read the emulator ($(wc -l <<<"$info") lines)"

# The window, and the English menu entry's command, under the offscreen platform: each runs
# until stopped.
for program in tervalink tervalink-en; do
    status=0
    (cd "$home" && run env QT_QPA_PLATFORM=offscreen timeout 5 "$program" >"$tmp/$program.log" 2>&1) \
        || status=$?
    [[ $status -eq 124 ]] || { cat "$tmp/$program.log" >&2; fail "$program ended by itself with status $status"; }
    echo "$program ran until stopped"
done

purge_installed
find /usr -xdev | LC_ALL=C sort >"$tmp/usr-after"
if ! diff "$tmp/usr-before" "$tmp/usr-after" >"$tmp/usr.diff"; then
    cat "$tmp/usr.diff" >&2
    fail "/usr differs from before the installation (> left behind, < gone)"
fi
echo "nothing left in /usr"

echo "== packages checked: built in $((built - started)) s, checked in $(($(date +%s) - built)) s"
