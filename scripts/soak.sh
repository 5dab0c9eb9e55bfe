#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Soak run: the Tervalink window (bench/soak/soak_driver, the program's own window and event
# loop, offscreen) connected to kestrolog-emulator streaming measurement lines at the full rate
# of the 115200 baud link, about 230 lines per second, for a long time. Every 5 s it samples
# the program's resident memory (RSS) and CPU use from /proc and prints them.
#
#   scripts/soak.sh                 10 minutes
#   scripts/soak.sh 1               a one-minute check
#   scripts/soak.sh 10 --garbage    the recorder also sends a stray unrecognised line every
#                                   20 ms between its measurement lines
#   scripts/soak.sh 10 --garbage=1  ... every 1 ms (about 25 KB/s of them)
#   scripts/soak.sh 10 --garbage=1 --box
#                                   "Zapisz" is pressed 5 s after the start and its result box
#                                   is left open until 20 s before the end: the receive path
#                                   is held while the stray lines keep coming; afterwards the
#                                   readings must move again
#
# Passes (exit 0) when the link stayed up, the RSS stayed flat after a warm-up of 30 s (highest
# and lowest sample within 1 MiB) and stayed below 60 MiB for the whole run (and, with --box,
# the readings moved again after the box). Build tree: build-soak/; the program's debug output
# goes to build-soak/soak-driver.log.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

usage() { echo "usage: $0 [minutes] [--garbage[=MS]] [--box]" >&2; exit 2; }
minutes=10
garbage=0
garbage_every_ms=20
driver_args=()
for arg in "$@"; do
    case $arg in
        --garbage) garbage=1 ;;
        --garbage=*)
            garbage=1
            garbage_every_ms=${arg#--garbage=}
            [[ $garbage_every_ms =~ ^[1-9][0-9]*$ ]] || usage ;;
        --box) driver_args=(--box) ;;
        '' | *[!0-9]*) usage ;;
        *) minutes=$arg ;;
    esac
done
[[ $minutes -ge 1 ]] || usage

readonly line_rate=230      # measurement lines per second that 115200 baud carries
readonly sample_every=5     # seconds
readonly warm_up=30         # seconds
readonly flat_kib=1024
readonly limit_kib=$((60 * 1024))

build=$root/build-soak
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERVALINK_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target kestrolog-emulator soak_driver >/dev/null

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
emulator_pid=
driver_pid=
cleanup() {
    [[ -n $driver_pid ]] && kill "$driver_pid" 2>/dev/null || true
    [[ -n $emulator_pid ]] && kill "$emulator_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

emulator_args=(--number 0 --rate "$line_rate" --quiet)
[[ $garbage -eq 1 ]] && emulator_args+=(--garbage "$garbage_every_ms")
"$build/emulator/kestrolog-emulator" "${emulator_args[@]}" </dev/null >"$runtime/emulator.out" \
    2>"$runtime/emulator.err" &
emulator_pid=$!
for _ in $(seq 100); do
    grep -q '^READY' "$runtime/emulator.out" 2>/dev/null && break
    sleep 0.1
done
grep -q '^READY' "$runtime/emulator.out" || { echo "the emulator did not start" >&2; cat "$runtime/emulator.err" >&2; exit 1; }

echo "== soak: ${minutes} min, emulator ${emulator_args[*]}${driver_args[*]:+, window ${driver_args[*]}}"
QT_QPA_PLATFORM=offscreen "$build/bench/soak/soak_driver" ttyV0 $((minutes * 60)) \
    "${driver_args[@]}" 2>"$build/soak-driver.log" &
driver_pid=$!

ticks_per_second=$(getconf CLK_TCK)
# CPU ticks (user + system) of a process; fields 14 and 15 of /proc/<pid>/stat.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

start=$(date +%s.%N)
last_time=$start
last_ticks=$(cpu_ticks "$driver_pid")
last_emulator_ticks=$(cpu_ticks "$emulator_pid")
samples=()   # "seconds rss_kib cpu_percent"
printf '%8s %10s %9s %14s\n' "time" "RSS" "CPU" "emulator CPU"
while sleep "$sample_every" && [[ -r /proc/$driver_pid/stat ]]; do
    now=$(date +%s.%N)
    rss=$(rss_kib "$driver_pid" 2>/dev/null) || break
    ticks=$(cpu_ticks "$driver_pid" 2>/dev/null) || break
    emulator_ticks=$(cpu_ticks "$emulator_pid" 2>/dev/null || echo "$last_emulator_ticks")
    read -r elapsed cpu emulator_cpu < <(awk -v s="$start" -v n="$now" -v l="$last_time" \
        -v t="$ticks" -v lt="$last_ticks" -v e="$emulator_ticks" -v le="$last_emulator_ticks" \
        -v hz="$ticks_per_second" \
        'BEGIN { d = n - l; printf "%.0f %.1f %.1f\n", n - s, 100 * (t - lt) / hz / d, 100 * (e - le) / hz / d }')
    samples+=("$elapsed $rss $cpu")
    printf '%6s s %6.1f MiB %7s %% %12s %%\n' "$elapsed" "$(awk -v k="$rss" 'BEGIN { print k / 1024 }')" \
        "$cpu" "$emulator_cpu"
    last_time=$now
    last_ticks=$ticks
    last_emulator_ticks=$emulator_ticks
done

driver_status=0
wait "$driver_pid" || driver_status=$?
driver_pid=

# With --box the spread is judged while the box is open (from the warm-up until it closes, 20 s
# before the end): closing it frees the box itself, a drop that is no part of the question.
box=${#driver_args[@]}
flat_until=$((minutes * 60 + sample_every))
[[ $box -gt 0 ]] && flat_until=$((minutes * 60 - 20))
verdict=$(printf '%s\n' "${samples[@]}" | awk -v warm="$warm_up" -v until="$flat_until" \
    -v box="$box" -v flat="$flat_kib" -v limit="$limit_kib" '
    { if ($2 > peak) peak = $2
      if ($1 >= warm && $1 < until) { n++; cpu += $3
                                      if (min == "" || $2 < min) min = $2
                                      if ($2 > max) max = $2 }
      if ($1 >= until) after = $2 }
    END {
      if (n == 0) { print "FAIL no samples after the warm-up"; exit }
      spread = max - min
      printf "RSS from %d s%s: %.1f to %.1f MiB (spread %.2f MiB, %s); peak %.1f MiB (%s 60 MiB); mean CPU %.1f %%",
             warm, box ? " until the box closed" : "", min / 1024, max / 1024,
             spread / 1024, spread <= flat ? "flat" : "NOT FLAT",
             peak / 1024, peak < limit ? "below" : "NOT below", cpu / n
      if (after != "") printf "; after the box %.1f MiB", after / 1024
      printf "\n"
      if (spread > flat || peak >= limit) print "FAIL"; else print "PASS" }')
echo "== soak result"
echo "$verdict" | head -n 1
result=$(echo "$verdict" | tail -n 1)
if [[ $driver_status -ne 0 ]]; then
    echo "the soak driver failed (exit $driver_status); see $build/soak-driver.log"
    result=FAIL
fi
echo "$result"
[[ $result == PASS ]]
