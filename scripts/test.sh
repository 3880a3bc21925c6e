#!/usr/bin/env bash
# Builds everything with the sanitizers and runs every test: unit, gl, e2e (each e2e test
# under an X server of its own), each file reader's fuzz target on its seeds and each
# benchmark file's benchmarks once (bench: they still run to their end). Arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
jobs=$(nproc)

# Ninja where there is one: it compiles a program's sources while the libraries it links are
# still being built. A build folder keeps the generator it was made with.
configure() {
  local build=$1
  shift
  local generator=()
  if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
  fi
  cmake -S "$root" -B "$build" "${generator[@]}" "$@" >/dev/null
}

build="$root/build-test"
configure "$build" -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_TESTS=ON -DGAME_BENCH=ON
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
