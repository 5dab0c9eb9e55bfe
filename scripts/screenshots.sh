#!/usr/bin/env bash
# Makes the pictures of the window that the README shows: builds tervalink-screenshots, which
# drives the real window offscreen beside an emulated recorder, and writes PNG files, Polish
# (*-pl.png) and English (*-en.png), to docs/screenshots/. Needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target tervalink-screenshots

out="$root/docs/screenshots"
mkdir -p "$out"
build/scripts/screenshots/tervalink-screenshots --out "$out" >/dev/null
build/scripts/screenshots/tervalink-screenshots --out "$out" --translation build/Tervalink_en.qm >/dev/null
echo "Screenshots of the window are in $out:"
ls -1 "$out"
