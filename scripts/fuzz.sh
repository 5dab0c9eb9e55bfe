#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-behaviour sanitizers)
# in build-fuzz/ and runs each of them for the given number of seconds, one after the other:
#
#   scripts/fuzz.sh          60 s per target, as scripts/test.sh runs it
#   scripts/fuzz.sh 3600     the long run: one hour per target
#   scripts/fuzz.sh 1800 fuzz_receive_inprocess
#                            only the targets named, for that long each
#
# Prints the number of executions (and per second) and the result of each target and exits
# non-zero when any target finds a fault (a crash, a sanitizer report, a broken check, a hang of
# 30 s or a leak).
# The input that shows a fault is kept as build-fuzz/findings/<target>/<kind>-<hash>; replay it
# with build-fuzz/fuzz/<target> <that file>. Inputs that reached new code are kept in
# build-fuzz/corpus/<target>/ and reused by the next run; the seeds are fuzz/corpus/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-60}
usage="usage: $0 [seconds per target [target...]]"
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "$usage" >&2; exit 2; }

targets=(fuzz_framing fuzz_echo fuzz_receive fuzz_receive_inprocess fuzz_catalogue)
if [[ $# -gt 1 ]]; then
    for target in "${@:2}"; do
        [[ " ${targets[*]} " == *" $target "* ]] || { echo "unknown target $target; $usage" >&2; exit 2; }
    done
    targets=("${@:2}")
fi
# The in-process receive target reads the same inputs as the pseudo-terminal one, cut to 128
# bytes: a few lines each, enough for any reply and the interleavings of two or three, at more
# than 10,000 inputs a second (every line it fills fields, restyles and lays out text with the
# sanitizers on). Long inputs, floods and endless lines are fuzz_receive's and fuzz_framing's.
declare -A seeds_of=([fuzz_receive_inprocess]=fuzz_receive)
declare -A options_of=([fuzz_receive_inprocess]=-max_len=128)
# The address sanitizer keeps the call stack of every allocation in a table that never shrinks;
# at this target's rate the table grows by hundreds of megabytes an hour and slows every
# allocation, halving the rate within minutes. Its inputs are found without those stacks all the
# same; replaying a finding as said at the top shows them.
declare -A asan_of=([fuzz_receive_inprocess]=:malloc_context_size=0)
build=$root/build-fuzz
jobs=$(nproc 2>/dev/null || echo 2)

compiler=()
[[ -f "$build/CMakeCache.txt" ]] || compiler=(-DCMAKE_CXX_COMPILER=clang++)
cmake -S . -B "$build" "${compiler[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERVALINK_FUZZ=ON \
    -DTERVALINK_TESTS=OFF -DTERVALINK_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target "${targets[@]}" translations

# The catalogue check starts from the program's own catalogue, as built, and the same with
# lrelease's context table.
catalogue_seeds=$build/seeds/fuzz_catalogue
mkdir -p "$catalogue_seeds"
cp "$build/Tervalink_en.qm" "$catalogue_seeds/Tervalink_en.qm"
lrelease -silent -compress translations/Tervalink_en.ts \
    -qm "$catalogue_seeds/Tervalink_en-compressed.qm"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=0
summary=()
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    findings=$build/findings/$target
    log=$build/$target.log
    mkdir -p "$corpus" "$findings"
    echo "== $target: ${seconds} s"
    status=0
    seeds=(fuzz/corpus/${seeds_of[$target]:-$target})
    [[ -d $build/seeds/$target ]] && seeds+=("$build/seeds/$target")
    options=(${options_of[$target]:-})
    ASAN_OPTIONS="$ASAN_OPTIONS${asan_of[$target]:-}" \
        "$build/fuzz/$target" "$corpus" "${seeds[@]}" -max_total_time="$seconds" "${options[@]}" \
        -timeout=30 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1 || status=$?
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    [[ -n "$executions" ]] || executions=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
    if [[ $status -eq 0 ]]; then
        result="no finding"
    else
        failed=1
        artifact=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
        result="FINDING (exit $status), input: ${artifact:-see log}, log: $log"
        grep -m 20 -E 'ERROR|SUMMARY|fuzz_[a-z]+: |runtime error' "$log" || true
    fi
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    summary+=("$target: ${executions:-0} executions (${speed:-0} per second), $result")
done

echo "== fuzzing summary (${seconds} s per target)"
printf '%s\n' "${summary[@]}"
exit $failed
