#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Tervalink needs, builds it and starts it. When no recorder is plugged in
# (no /dev/ttyUSB* or /dev/ttyACM*), an emulated Kestrolog is started beside it, so the
# program can be tried without hardware. Without a display it makes screenshots instead.
#   scripts/start.sh            Polish texts (the program's own language)
#   scripts/start.sh --english  English texts (starts in the folder with Tervalink_en.qm)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display found (DISPLAY and WAYLAND_DISPLAY are empty): Tervalink cannot open its window here."
    echo "Making screenshots of the window instead..."
    exec scripts/screenshots.sh
fi

workdir="$root"
[[ "${1:-}" == "--english" ]] && workdir="$root/build"

emulator_pid=""
cleanup() { [[ -n "$emulator_pid" ]] && kill "$emulator_pid" 2>/dev/null || true; }
trap cleanup EXIT INT TERM

if ! compgen -G "/dev/ttyUSB*" >/dev/null && ! compgen -G "/dev/ttyACM*" >/dev/null; then
    log=$(mktemp)
    build/emulator/kestrolog-emulator >"$log" &
    emulator_pid=$!
    for _ in $(seq 100); do
        grep -q '^READY' "$log" && break
        sleep 0.1
    done
    read -r ready link _ < <(grep -m1 '^READY' "$log" || true) || true
    rm -f "$log"
    if [[ "${ready:-}" == READY ]]; then
        echo "No recorder plugged in: an emulated Kestrolog is waiting on $(basename "$link")."
    else
        echo "The recorder emulator did not start; Tervalink starts without it." >&2
    fi
fi

# The window preselects the first port that opens, which tervalink-cli lists first.
first_port=$(build/cli/tervalink-cli ports 2>/dev/null | head -n 1 || true)
if [[ -n "$first_port" ]]; then
    echo "Tervalink will preselect $first_port in its port list; press \"Połącz\" (Connect)."
    if [[ -n "${link:-}" && "$first_port" != "$(basename "$link")" ]]; then
        echo "(The emulator started here is $(basename "$link"); choose it in the list to use it.)"
    fi
else
    echo "No port opens now: Tervalink's port list will be empty. What stands in the way:"
    build/cli/tervalink-cli doctor || true
fi

cd "$workdir"
"$root/build/app/tervalink"
