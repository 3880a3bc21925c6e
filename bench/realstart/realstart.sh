#!/usr/bin/env bash
# The real start, timed from outside: exec of the game to its first buffer swap, the title
# menu's first frame (the grids are baked by one start beforehand), on a private Xvfb screen of
# the configured size, in a sample game folder written by the build's generator. Each start of
# the game is paired with starts of floor.c: the same window, context and display mode with
# nothing else, and that with the folder's menu images uploaded and drawn ("menu floor"), so
# what the platform and its driver cost by themselves is measured under the same load. Prints
# each start, then the minimum and median wall and CPU milliseconds of each, the game's excess
# over both floors, and the machine's load.
#
#   bash bench/realstart/realstart.sh BUILD_DIR [RUNS] [WIDTHxHEIGHT]
#
# BUILD_DIR holds ombrel_saga and makegamefolder (a Release build). REALSTART_DISPLAY=:N uses
# that running X server (of the size given) instead of a private one.
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-9}
size=${3:-800x600}
here=$(cd "$(dirname "$0")" && pwd)
width=${size%x*}
height=${size#*x}

# shellcheck source=scripts/xvfbwork.sh
source "$here/../../scripts/xvfbwork.sh" realstart

cc -O2 -shared -fPIC -o "$work/firstswap.so" "$here/firstswap.c" -ldl
cc -O2 -o "$work/launch" "$here/launch.c"
# shellcheck disable=SC2046
cc -O2 -o "$work/floor" "$here/floor.c" $(pkg-config --cflags --libs sdl2) -lGL

if [ -n "${REALSTART_DISPLAY:-}" ]; then
  # An X server of that size already running.
  export DISPLAY=$REALSTART_DISPLAY
else
  startxvfb "$size"
fi

folder="$work/game"
"$build/makegamefolder" "$folder" >/dev/null
writegameconfig "$folder" "$width" "$height"
cd "$folder"

bakegrids "$build"

walls=()
cpus=()
floorwalls=()
floorcpus=()
menuwalls=()
menucpus=()
# Times one start of the given program: its REALSTART line into `line` and its figures onto
# the named arrays (not in a subshell, so the arrays keep them).
timestart() {
  local -n wallsto=$1 cpusto=$2
  shift 2
  line=$(LD_PRELOAD="$work/firstswap.so" "$work/launch" "$@" 2>&1 >/dev/null | grep REALSTART || true)
  [ -n "$line" ] || { echo "$1 reached no swap" >&2; exit 1; }
  wallsto+=("$(sed 's/.*wall_ms=\([0-9.]*\).*/\1/' <<<"$line")")
  cpusto+=("$(sed 's/.*cpu_ms=\([0-9.]*\).*/\1/' <<<"$line")")
}
for i in $(seq "$runs"); do
  timestart walls cpus "$build/ombrel_saga"
  gameline=${line#REALSTART }
  timestart floorwalls floorcpus "$work/floor" "$width" "$height"
  floorline=${line#REALSTART }
  timestart menuwalls menucpus "$work/floor" "$width" "$height" menu
  echo "start $i: game $gameline; floor $floorline; menu floor ${line#REALSTART }"
done
# min, median and max of the arguments, one a line in, "min median max" out.
figures() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {printf "%.0f %.0f %.0f", a[1], (NR%2?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2), a[NR]}'; }
stats() { read -r lo mid hi <<<"$(figures "$@")"; printf 'min %s median %s max %s' "$lo" "$mid" "$hi"; }
excess() {
  local -n game=$1 base=$2
  read -r glo gmid _ <<<"$(figures "${game[@]}")"
  read -r flo fmid _ <<<"$(figures "${base[@]}")"
  printf 'min %d median %d' $((glo - flo)) $((gmid - fmid))
}
echo "$size, $runs starts each, $(uptime | sed 's/.*load/load/')"
echo "game:  wall ms $(stats "${walls[@]}"); cpu ms $(stats "${cpus[@]}")"
echo "floor: wall ms $(stats "${floorwalls[@]}"); cpu ms $(stats "${floorcpus[@]}")"
echo "menu floor: wall ms $(stats "${menuwalls[@]}"); cpu ms $(stats "${menucpus[@]}")"
echo "game over floor: wall ms $(excess walls floorwalls); cpu ms $(excess cpus floorcpus)"
echo "game over menu floor: wall ms $(excess walls menuwalls); cpu ms $(excess cpus menucpus)"
