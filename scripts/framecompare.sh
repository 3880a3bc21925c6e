#!/usr/bin/env bash
# Frame times of two builds side by side, in the real window on a private Xvfb screen: each
# build starts in a game folder written by its own makegamefolder, Begin is clicked in the title
# menu, and once the hero is in view the next frames are timed (bench/framecompare/frametimes.c,
# preloaded) while he stands. Two scenes: the default level Tolvan2, and the town with its
# civilian limit raised to 50 played in Tolvan2's place. The builds and scenes alternate, the
# first build going first in odd repeats and second in even ones, so a drift of the machine's
# load falls on both alike.
#
#   bash scripts/framecompare.sh [OPTIONS] OLD_BUILD NEW_BUILD
#
#   --repeats N   starts of each build in each scene (default 6)
#   --seconds S   seconds of frames timed per start, at 26 frames a second (default 30)
#   --pin CPUS    runs the game and its X server on these cores (taskset list, e.g. 2,3)
#   --size WxH    screen and window size (default 1024x768)
#   --keep DIR    keeps the per-frame figures of every start in DIR
#
# OLD_BUILD and NEW_BUILD hold ombrel_saga and makegamefolder (Release builds). A frame runs from
# the message loop's empty pump to the return of its buffer swap; "work" is the part before the
# swap call, the rest is the driver's (llvmpipe, held to two threads) drawing. The budget is one
# frame at 26 frames a second, 38.5 ms. Prints every start, then per scene and build the medians
# over the repeats, and the ratios new/old of each repeat's pair: their median, and in how many
# repeats the new build's figure was higher.
set -euo pipefail

repeats=6
seconds=30
pin=
size=1024x768
keep=
while [ $# -gt 0 ]; do
  case $1 in
  --repeats) repeats=$2; shift 2 ;;
  --seconds) seconds=$2; shift 2 ;;
  --pin) pin=$2; shift 2 ;;
  --size) size=$2; shift 2 ;;
  --keep) keep=$2; shift 2 ;;
  -*) echo "unknown option $1" >&2; exit 2 ;;
  *) break ;;
  esac
done
if [ $# -ne 2 ]; then
  sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
builds=()
for b in "$1" "$2"; do
  [ -x "$b/ombrel_saga" ] && [ -x "$b/makegamefolder" ] || { echo "no ombrel_saga and makegamefolder in $b" >&2; exit 2; }
  builds+=("$(cd "$b" && pwd)")
done
width=${size%x*}
height=${size#*x}
frames=$((seconds * 26))
budget=38.5
# Screen points of the 800x600 layout the e2e tests use, at this size (the menus scale).
sx() { echo $(($1 * width / 800)); }
sy() { echo $(($1 * height / 600)); }

# shellcheck source=scripts/xvfbwork.sh
source "$here/xvfbwork.sh" framecompare

cc -O2 -shared -fPIC -o "$work/frametimes.so" "$here/../bench/framecompare/frametimes.c" -ldl

pinned=()
[ -n "$pin" ] && pinned=(taskset -c "$pin")
startxvfb "$size" "${pinned[@]}"
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2

# setlimit LEVEL LIMIT: the level file's civilian limit rewritten. It is the last field before
# two lists of 255-byte texture names that end the file (the screen flashes and the muzzle
# blasts): the one split of the tail into a limit and those lists that holds.
setlimit() {
  local file=$1 limit=$2 bytes n1 n2 at found= first
  bytes=$(stat -c %s "$file")
  u32() { od -An -tu4 -j "$1" -N4 "$file" | tr -d ' '; }
  for n1 in $(seq 0 16); do
    for n2 in $(seq 0 16); do
      at=$((bytes - 12 - 255 * (n1 + n2)))
      [ "$(u32 $((at + 4)))" = "$n1" ] && [ "$(u32 $((at + 8 + 255 * n1)))" = "$n2" ] || continue
      # Empty lists match the zero padding of the last name; a limit of 0 is no town's.
      [ "$(u32 "$at")" -gt 0 ] || continue
      first=$(od -An -tu1 -j $((at + 8 + (n1 > 0 ? 0 : 4))) -N1 "$file" | tr -d ' ')
      ((n1 + n2 == 0 || first > 32)) || continue
      [ -z "$found" ] || { echo "$file: the civilian limit is not found in one place" >&2; exit 1; }
      found=$at
    done
  done
  [ -n "$found" ] || { echo "$file: no civilian limit found" >&2; exit 1; }
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((limit & 255)) $((limit >> 8 & 255)) $((limit >> 16 & 255)) $((limit >> 24 & 255)))" |
    dd of="$file" bs=1 seek="$found" conv=notrunc status=none
}

for i in 0 1; do
  folder="$work/game$i/Tolvan2"
  "${builds[$i]}/makegamefolder" "$folder" >/dev/null
  writegameconfig "$folder" "$width" "$height"
  setlimit "$folder/levels/Town/level.lbn" 50
  (cd "$folder" && bakegrids "${builds[$i]}")
  # The town played as the level Begin loads, under the default level's name.
  cp -r "$folder" "$work/game$i/Town50"
  rm -rf "$work/game$i/Town50/levels/Tolvan2"
  mv "$work/game$i/Town50/levels/Town" "$work/game$i/Town50/levels/Tolvan2"
done

shot="$work/shot.png"
screenshot() { import -window root "$shot"; }
pixelis() { # X Y R G B: the screenshot's pixel within 12 of that colour
  local r g b d
  read -r r g b <<<"$(convert "$shot" -crop "1x1+$1+$2" +repage -depth 8 \
    -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]' info:)"
  for d in $((r - $3)) $((g - $4)) $((b - $5)); do
    [ "${d#-}" -le 12 ] || return 1
  done
}
click() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.25
  xdotool mouseup 1
}
# until SECONDS CHECK...: screenshots until the check holds; false after that many seconds.
until_shown() {
  local deadline=$((SECONDS + $1))
  shift
  while ((SECONDS < deadline)); do
    screenshot
    "$@" && return 0
    kill -0 "$game" 2>/dev/null || return 1
    sleep 0.25
  done
  return 1
}
beginshown() { pixelis "$(sx 340)" "$(sy 75)" 73 42 23; }
begingone() { ! beginshown; }
# The hero in the middle of the view in his own colour (a magenta shirt nothing else has).
heroshown() {
  local share
  share=$(convert "$shot" -crop "$(sx 200)x$(sy 300)+$(sx 300)+$(sy 150)" +repage -alpha off \
    -fx '(r>g+0.3&&b>g+0.25)?1:0' -format '%[fx:mean]' info:)
  awk -v v="$share" 'BEGIN { exit !(v >= 0.02) }'
}

# measure BUILDINDEX SCENE OUT: one start timed; the per-frame figures in OUT.
measure() {
  local build=${builds[$1]} folder="$work/game$1/$2" i
  rm -f "$3"
  cd "$folder"
  FRAMETIMES_FRAMES=$frames FRAMETIMES_OUT=$3 LD_PRELOAD="$work/frametimes.so" \
    "${pinned[@]}" "$build/ombrel_saga" >"$work/out.txt" 2>"$work/err.txt" &
  game=$!
  xdotool mousemove "$((width - 1))" "$((height - 1))"
  until_shown 120 beginshown || { echo "no title menu ($2, $build): $(cat "$work/err.txt")" >&2; exit 1; }
  sleep 1
  click "$(sx 400)" "$(sy 75)"
  until_shown 60 begingone || { echo "Begin did not leave the menu ($2, $build)" >&2; exit 1; }
  xdotool mousemove "$((width / 2))" "$((height / 2))"
  until_shown 180 heroshown || { echo "the hero did not come into view ($2, $build)" >&2; exit 1; }
  kill -USR1 "$game"
  for ((i = 0; i < (seconds * 4 + 120) * 10; i++)); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game" 2>/dev/null && { echo "the timed frames did not end ($2, $build)" >&2; exit 1; }
  wait "$game" || true
  game=
  [ -s "$3" ] || { echo "no frame times ($2, $build): $(cat "$work/err.txt")" >&2; exit 1; }
  cd "$work"
}

# figures OUT: "mean p95 work over hwm_mb" of one start's frames.
figures() {
  local p95
  p95=$(grep -v VmHWM "$1" | awk '{ print $2 }' | sort -n | awk '{ f[NR] = $1 } END { p = int(0.95 * NR + 0.999999); print f[p < 1 ? 1 : p] }')
  awk -v budget="$budget" -v p95="$p95" '
    $1 == "VmHWM" { hwm = $2 / 1024; next }
    { n++; work += $1; sum += $2; if ($2 > budget) over++ }
    END { printf "%.2f %.2f %.2f %d %.0f\n", sum / n, p95, work / n, over, hwm }' "$1"
}

results="$work/results.txt"
: >"$results"
names=(old new)
echo "old: ${builds[0]}"
echo "new: ${builds[1]}"
echo "$repeats repeats, $frames frames ($seconds s) each, ${size}, cores ${pin:-any}; $(uptime | sed 's/.*load/load/')"
for r in $(seq "$repeats"); do
  for scene in Tolvan2 Town50; do
    order=(0 1)
    ((r % 2)) || order=(1 0)
    for i in "${order[@]}"; do
      out="$work/frames-${names[$i]}-$scene-$r.txt"
      measure "$i" "$scene" "$out"
      read -r mean p95 before over hwm <<<"$(figures "$out")"
      echo "$scene $r ${names[$i]}: frame mean $mean ms p95 $p95 ms, work $before ms, over budget $over/$frames, VmHWM $hwm MB"
      echo "$scene $r ${names[$i]} $mean $p95 $before $over $hwm" >>"$results"
      if [ -n "$keep" ]; then
        mkdir -p "$keep"
        cp "$out" "$keep/"
      fi
    done
  done
done

echo "$(uptime | sed 's/.*load/load/')"
awk -v budget="$budget" -v frames="$frames" '
  function median(list,    n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; i++)
      for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  { v[$1, $2, $3, 1] = $4; v[$1, $2, $3, 2] = $5; v[$1, $2, $3, 3] = $6
    v[$1, $2, $3, 4] = $7; v[$1, $2, $3, 5] = $8; scenes[$1] = 1; if ($2 > repeats) repeats = $2 }
  END {
    split("frame mean ms|frame p95 ms|work before swap ms|frames over budget|VmHWM MB", label, "|")
    nscenes = split("Tolvan2 Town50", order, " ")
    for (s = 1; s <= nscenes; s++) {
      scene = order[s]
      if (!(scene in scenes)) continue
      printf "\n%s (medians over %d repeats; budget %.1f ms, %d frames a start)\n", scene, repeats, budget, frames
      printf "  %-20s %14s %14s %10s %12s\n", "", "old", "new", "new/old", "new higher"
      for (m = 1; m <= 5; m++) {
        olds = news = ratios = ""; higher = 0
        for (r = 1; r <= repeats; r++) {
          o = v[scene, r, "old", m]; n = v[scene, r, "new", m]
          olds = olds " " o; news = news " " n
          if (o > 0) ratios = ratios " " n / o
          if (n > o) higher++
        }
        mo = median(olds); mn = median(news)
        shown_o = sprintf("%.2f", mo); shown_n = sprintf("%.2f", mn)
        if (m <= 3) { shown_o = shown_o sprintf(" %3.0f%%", 100 * mo / budget); shown_n = shown_n sprintf(" %3.0f%%", 100 * mn / budget) }
        if (m >= 4) { shown_o = sprintf("%.0f", mo); shown_n = sprintf("%.0f", mn) }
        ratio = ratios == "" ? "-" : sprintf("%.2f", median(ratios))
        printf "  %-20s %14s %14s %10s %9d/%d\n", label[m], shown_o, shown_n, ratio, higher, repeats
      }
    }
  }' "$results"
