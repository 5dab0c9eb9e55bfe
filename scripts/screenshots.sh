#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the pictures of the window that the README shows: builds tervalink-screenshots, which
# starts the real window the way the program does and drives it beside an emulated recorder,
# and writes PNG files, Polish (*-pl.png) and English (*-en.png), to docs/screenshots/; the
# pre-flight check's report, a PDF, becomes a picture of its page (pdftoppm). The
# window runs on an X server of its own (Xvfb, 96 dpi) with the desktop's defaults: no font or
# style is chosen here. Two more pairs show it under desktops whose settings would change it if
# they could (the set-ups of tests/form/desktops): connected-gtk-large-font-*.png under the GTK
# platform theme of a GNOME desktop whose font is set large (Cantarell 16), and
# connected-kde-breeze-dark-*.png under KDE Plasma's platform theme with the Breeze style, the
# Breeze Dark colours and Noto Sans 10.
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
# Each desktop's settings in a folder of its own (XDG_CONFIG_HOME), the program's among them: a
# zoom the user has chosen stays out of the pictures.
mkdir -p "$scratch/polish" "$scratch/none"
cp -r "$root/tests/form/desktops/gtk-large-font" "$root/tests/form/desktops/kde-breeze-dark" \
    "$scratch/"

# The program finds its English catalogue in the folder it is started in: build/ has it, an
# empty folder gives the Polish texts.
shoot() {
    local folder=$1
    shift
    (cd "$folder" && xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$tool" --out "$out" "$@" \
        >/dev/null)
}
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_FONT_DPI QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
export XDG_CONFIG_HOME="$scratch/none"
shoot "$scratch/polish" --language pl
shoot "$root/build" --language en
for pdf in "$out"/preflight-report-*.pdf; do
    pdftoppm -png -r 90 -singlefile "$pdf" "${pdf%.pdf}"
    rm "$pdf" "${pdf%.pdf}.txt"
done
# The connected window, both languages, under a desktop's settings given as VAR=value.
shoot_desktop() {
    local suffix=$1
    shift
    (export "$@"
     shoot "$scratch/polish" --language pl --only connected --suffix "$suffix"
     shoot "$root/build" --language en --only connected --suffix "$suffix")
}
shoot_desktop gtk-large-font QT_QPA_PLATFORMTHEME=gtk3 XDG_CONFIG_HOME="$scratch/gtk-large-font"
shoot_desktop kde-breeze-dark QT_QPA_PLATFORMTHEME=kde KDE_FULL_SESSION=true \
    XDG_CURRENT_DESKTOP=KDE XDG_CONFIG_HOME="$scratch/kde-breeze-dark"
echo "Screenshots of the window are in $out:"
ls -1 "$out"
