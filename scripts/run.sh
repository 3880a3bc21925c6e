#!/usr/bin/env bash
# Builds the game, writes the sample game folder and starts the game in it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
build="$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
gamedir="${GAME_DIR:-$build/gamefolder}"
mkdir -p "$gamedir"
if [ -x "$build/makegamefolder" ]; then
  "$build/makegamefolder" "$gamedir"
fi
cd "$gamedir"
exec "$build/ombrel_saga"
