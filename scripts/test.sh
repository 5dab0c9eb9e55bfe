#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the tests need, builds Tervalink twice (plain, and with the address and
# undefined-behaviour sanitizers) and runs the whole test suite on both builds. Between them it
# builds the Debian packages and checks them (scripts/check-packages.sh: lintian, the metadata,
# installed, run and removed again). Exits non-zero when anything fails. Then runs each fuzz
# target for 60 s (scripts/fuzz.sh). Build trees: build/, build-deb/, build-asan/ and
# build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/install-deps.sh --test

jobs=$(nproc 2>/dev/null || echo 2)

echo "== plain build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure --timeout 600)

echo "== Debian packages: built, checked with lintian, installed, run and removed"
scripts/check-packages.sh

echo "== sanitizer build (address + undefined behaviour)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTERVALINK_SANITIZE=ON -DTERVALINK_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build-asan && ctest --output-on-failure --timeout 900)

echo "== fuzzing (libFuzzer, clang): 60 s per target"
scripts/fuzz.sh 60

echo "== all tests passed"
