#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks what `cmake --install` puts on a user's machine: installs into a fresh temporary
# prefix and checks that exactly the expected files are there, that the menu entries are
# valid, that the installed program starts, and that it speaks English when started in its
# catalogue's folder (as the "Tervalink (English)" menu entry and tervalink-en do); that the
# installed tervalink-cli runs, speaks English for an English locale and has its manual page.
#   scripts/check-install.sh                   configures and builds build/, then checks it
#   scripts/check-install.sh --build-dir DIR   checks an existing build tree; builds nothing
#                            [--probe FILE]    the language probe library of that tree
# Exits non-zero on the first failed check.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=""
probe=""
while [[ $# -gt 0 ]]; do
    case "$1" in
        --build-dir) build_dir=$2; shift 2 ;;
        --probe) probe=$2; shift 2 ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done

if [[ -z "$build_dir" ]]; then
    build_dir=build
    cmake -S . -B "$build_dir" >/dev/null
    cmake --build "$build_dir" -j"$(nproc 2>/dev/null || echo 2)"
fi
build_dir=$(realpath "$build_dir")
[[ -n "$probe" ]] || probe="$build_dir/packaging/libtervalink_language_probe.so"
probe=$(realpath -m "$probe")

fail() { echo "FAIL: $*" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
runtime="$tmp/runtime"
mkdir -m 700 "$runtime"

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

echo "== installed files"
expected="bin/kestrolog-emulator
bin/tervalink
bin/tervalink-cli
bin/tervalink-en
share/applications/tervalink-en.desktop
share/applications/tervalink.desktop
share/doc/tervalink/copyright
share/icons/hicolor/128x128/apps/tervalink.png
share/icons/hicolor/256x256/apps/tervalink.png
share/icons/hicolor/48x48/apps/tervalink.png
share/icons/hicolor/64x64/apps/tervalink.png
share/icons/hicolor/scalable/apps/tervalink.svg
share/man/man1/kestrolog-emulator.1
share/man/man1/tervalink-cli.1
share/man/man1/tervalink-en.1
share/man/man1/tervalink.1
share/metainfo/org.example.tervalink.metainfo.xml
share/tervalink/translations/Tervalink_en.qm"
actual=$(cd "$prefix" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
if [[ "$actual" != "$(LC_ALL=C sort <<<"$expected")" ]]; then
    diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual") >&2 || true
    fail "installed files differ from the expected list (< expected, > installed)"
fi
echo "$actual"
for program in tervalink tervalink-cli tervalink-en kestrolog-emulator; do
    [[ -x "$prefix/bin/$program" ]] || fail "bin/$program is not executable"
done

echo "== menu entries and metadata"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix"/share/applications/*.desktop || fail "a .desktop file is not valid"
    echo "valid"
else
    echo "desktop-file-validate not installed (package desktop-file-utils): not checked"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml \
        || fail "the AppStream metadata is not valid"
else
    echo "appstreamcli not installed (package appstream): the metadata not checked"
fi
grep -qx 'Exec=tervalink' "$prefix/share/applications/tervalink.desktop" \
    || fail "tervalink.desktop does not start tervalink"
grep -qx 'Exec=tervalink-en' "$prefix/share/applications/tervalink-en.desktop" \
    || fail "tervalink-en.desktop does not start tervalink-en"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$runtime"

echo "== installed tervalink starts"
status=0
(cd "$tmp" && timeout 3 "$prefix/bin/tervalink" >/dev/null 2>&1) || status=$?
[[ $status -eq 124 ]] || fail "tervalink ended by itself with status $status instead of running until stopped"
echo "ran until stopped"

# Prints the caption of the connect button that the installed program shows.
connect_caption() {
    local output
    # A sanitizer build of the program refuses a preloaded library that comes before the
    # sanitizer runtime unless told otherwise. Its leak check is left to the window tests: the
    # probe ends the program early, which is not how a user ends it.
    output=$(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0:detect_leaks=0" \
        LD_PRELOAD="$probe" timeout 10 "$@" 2>/dev/null) || fail "$* did not run with the language probe"
    sed -n 's/^LANGUAGE-PROBE polacz=//p' <<<"$output"
}

echo "== language"
[[ -f "$probe" ]] || fail "language probe $probe not found (build the tree with TERVALINK_TESTS=ON)"
polish=$(cd "$tmp" && LC_ALL= LC_MESSAGES= LANG=pl_PL.UTF-8 connect_caption "$prefix/bin/tervalink")
[[ "$polish" == "Połącz" ]] || fail "started elsewhere, the connect button reads '$polish', not 'Połącz'"
echo "started in $tmp: connect button '$polish'"
english=$(cd "$prefix/share/tervalink/translations" && LC_ALL= LC_MESSAGES= LANG=pl_PL.UTF-8 \
    connect_caption "$prefix/bin/tervalink")
[[ -n "$english" && "$english" != "Połącz" ]] \
    || fail "started in the catalogue's folder, the connect button reads '$english'"
echo "started in the catalogue's folder: connect button '$english'"
by_locale=$(cd "$tmp" && LC_ALL= LC_MESSAGES= LANG=en_GB.UTF-8 connect_caption "$prefix/bin/tervalink")
[[ "$by_locale" == "$english" ]] || fail "with an English locale, the connect button reads '$by_locale'"
echo "English locale, started in $tmp: connect button '$by_locale'"
wrapped=$(cd "$tmp" && LC_ALL= LC_MESSAGES= LANG=pl_PL.UTF-8 connect_caption "$prefix/bin/tervalink-en")
[[ "$wrapped" == "$english" ]] || fail "tervalink-en shows '$wrapped', not '$english'"
echo "tervalink-en: connect button '$wrapped'"

echo "== installed tervalink-cli"
version=$("$prefix/bin/tervalink-cli" --version) || fail "tervalink-cli --version failed"
[[ "$version" == "tervalink-cli "* ]] || fail "tervalink-cli --version says '$version'"
echo "$version"
# Polish by default, English for an English locale from the installed catalogue, wherever it
# is started. The first line is taken after reading the whole help: a reader that stops early
# (head) ends the program with SIGPIPE once the help is longer than one write.
polish_usage=$(cd "$tmp" && LC_ALL= LC_MESSAGES= LANG=pl_PL.UTF-8 "$prefix/bin/tervalink-cli" --help | sed -n 1p)
english_usage=$(cd "$tmp" && LC_ALL= LC_MESSAGES= LANG=en_GB.UTF-8 "$prefix/bin/tervalink-cli" --help | sed -n 1p)
[[ "$polish_usage" == "Użycie: tervalink-cli"* ]] || fail "tervalink-cli --help in Polish starts '$polish_usage'"
[[ "$english_usage" == "Usage: tervalink-cli"* ]] || fail "tervalink-cli --help in English starts '$english_usage'"
echo "help: '$polish_usage' / '$english_usage'"
if command -v man >/dev/null; then
    man -l "$prefix/share/man/man1/tervalink-cli.1" 2>/dev/null | grep -q "EXIT STATUS" \
        || fail "the manual page of tervalink-cli does not render"
    echo "manual page renders"
fi

echo "== install check passed"
