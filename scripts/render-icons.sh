#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's icon, packaging/tervalink.svg, into the PNG sizes that the program
# carries as a resource (app/icons/), so that its windows show the icon without Qt's SVG
# plugin, and into the larger sizes that are only installed (packaging/icons/). Run it again
# after changing the SVG, and commit the PNG files. Title bars and task bars take at most 64 px
# (32 px at scale 2); larger sizes in the program would cost milliseconds of PNG decoding at
# every start. Menus and software centres take the installed icons: the SVG and the PNG files
# of 48, 64, 128 and 256 px (packaging/CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v rsvg-convert >/dev/null; then
    echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2
    exit 1
fi
render() { # size folder
    rsvg-convert --width "$1" --height "$1" packaging/tervalink.svg --output "$2/tervalink-$1.png"
}
for size in 16 24 32 48 64; do
    render "$size" app/icons
done
mkdir -p packaging/icons
for size in 128 256; do
    render "$size" packaging/icons
done
ls -l app/icons packaging/icons
