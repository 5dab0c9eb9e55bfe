#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the pictures of the window that the README shows: builds tervalink-screenshots, which
# starts the real window the way the program does and drives it beside an emulated recorder,
# and writes PNG files, Polish (*-pl.png) and English (*-en.png), to docs/screenshots/. The
# window runs on an X server of its own (Xvfb) with the desktop's defaults: no font, DPI or
# style is chosen here. One more pair, connected-gtk-large-font-*.png, shows it under the GTK
# platform theme of a GNOME desktop whose font is set large (Cantarell 16).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/install-deps.sh --test
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target tervalink-screenshots

out="$root/docs/screenshots"
mkdir -p "$out"
tool="$root/build/scripts/screenshots/tervalink-screenshots"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/polish" "$scratch/gtk/gtk-3.0"
printf '[Settings]\ngtk-font-name=Cantarell 16\n' >"$scratch/gtk/gtk-3.0/settings.ini"

# The program finds its English catalogue in the folder it is started in: build/ has it, an
# empty folder gives the Polish texts.
shoot() {
    local folder=$1
    shift
    (cd "$folder" && xvfb-run -a -s "-screen 0 1280x1024x24" "$tool" --out "$out" "$@" >/dev/null)
}
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_FONT_DPI QT_SCALE_FACTOR
shoot "$scratch/polish" --language pl
shoot "$root/build" --language en
export QT_QPA_PLATFORMTHEME=gtk3 XDG_CONFIG_HOME="$scratch/gtk"
shoot "$scratch/polish" --language pl --only connected --suffix gtk-large-font
shoot "$root/build" --language en --only connected --suffix gtk-large-font
echo "Screenshots of the window are in $out:"
ls -1 "$out"
