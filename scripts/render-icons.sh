#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's icon, packaging/tervalink.svg, into the PNG sizes that the program
# carries as a resource (app/icons/), so that its windows show the icon without Qt's SVG
# plugin. Run it again after changing the SVG, and commit the PNG files. Title bars and task
# bars take at most 64 px (32 px at scale 2); larger sizes would cost milliseconds of PNG
# decoding at every start, and the menus use the installed SVG.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v rsvg-convert >/dev/null; then
    echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2
    exit 1
fi
for size in 16 24 32 48 64; do
    rsvg-convert --width "$size" --height "$size" packaging/tervalink.svg \
        --output "app/icons/tervalink-$size.png"
done
ls -l app/icons
