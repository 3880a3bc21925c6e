# Sourced by the scripts that run the real game on a private X server:
#   source xvfbwork.sh NAME
# makes a scratch folder `work` (NAME.XXXXXX under TMPDIR) and, on every way out, ends the game
# (pid in `game`) and the X server (pid in `xvfb`) the script started and removes the folder.
# `startxvfb SIZE [PREFIX...]` starts the server, the command prefixed (taskset, for one), with a
# screen of SIZE (WxH) and points DISPLAY at it.
work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
xvfb=
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

startxvfb() {
  local size=$1 number
  shift
  exec 5<> <(:)
  "$@" Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  read -r -t 60 number <&5 || { echo "no X server" >&2; exit 1; }
  export DISPLAY=":$number"
}

# writegameconfig FOLDER WIDTH HEIGHT: the game folder's configuration: the screen size,
# reserved 50, volume 50, little-endian 32-bit each.
writegameconfig() {
  local v
  for v in "$2" "$3" 50 50; do
    printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255)))"
  done >"$1/gamcfg.cfg"
}

# bakegrids BUILD, in a game folder: a first start shows the installation's screens before the
# menu, so one start of BUILD's game beforehand bakes every level's grid. Each grid file is
# written whole under another name and renamed, so one that exists is done.
bakegrids() {
  local levels i
  levels=$(find levels -mindepth 1 -maxdepth 1 -type d | wc -l)
  "$1/ombrel_saga" >/dev/null 2>&1 &
  game=$!
  for i in $(seq 1200); do
    [ "$(find levels -name world.gbn | wc -l)" -ge "$levels" ] && break
    sleep 0.1
  done
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=
  [ "$(find levels -name world.gbn | wc -l)" -ge "$levels" ] || { echo "the grids were not baked in $PWD" >&2; exit 1; }
}
