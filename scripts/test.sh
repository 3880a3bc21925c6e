#!/usr/bin/env bash
# Builds everything with the sanitizers and runs every test: unit, gl and e2e (under Xvfb),
# then each file reader's fuzz target for a few seconds on its seeds. Arguments go to the
# first ctest and leave the fuzz step out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
build="$root/build-test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy

# The end-to-end tests need an X server with a screen of the game's resolution.
display=":97"
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  xdpyinfo -display "$display" >/dev/null 2>&1 && break
  sleep 0.1
done
export DISPLAY="$display"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
[ $# -eq 0 ] || exit 0

# The fuzz targets need clang; their folder builds them and their seed writer alone.
fuzzbuild="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$fuzzbuild" -DCMAKE_BUILD_TYPE=Debug -DGAME_TESTS=OFF -DGAME_FUZZ=ON >/dev/null
cmake --build "$fuzzbuild" -j "$(nproc)" --target fuzzers
ctest --test-dir "$fuzzbuild" -L fuzz --output-on-failure -j "$(nproc)"
