# Helpers for the end-to-end scripts: source "$GAME_E2E_LIB". Every wait polls with a
# timeout and fails the test with a message rather than hanging.

set -euo pipefail

e2e_fail() {
  echo "E2E FAIL: $*" >&2
  # The screenshots that led here, for whoever looks into the failure.
  if [ -n "${E2E_KEEP:-}" ]; then
    mkdir -p "$E2E_KEEP" && cp ./*.png "$E2E_KEEP"/ 2>/dev/null || true
  fi
  # Why the game refused its GL start, when it did.
  local log
  for log in oglinitfail_log.txt "${E2E_TMP:-/nonexistent}/game/oglinitfail_log.txt"; do
    if [ -s "$log" ]; then
      echo "--- $log:" >&2
      cat "$log" >&2
      break
    fi
  done
  exit 1
}

# A fresh folder removed when the script ends; its path in E2E_TMP. A script killed outright
# (ctest's timeout) runs no trap, and ctest kills every process the script started: the folder,
# a whole game folder's copy, is removed by a watcher that has left the script's tree.
e2e_tmpdir() {
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")
  trap 'e2e_cleanup' EXIT
  ( (
    while kill -0 $$ 2>/dev/null; do sleep 1; done
    rm -rf "$E2E_TMP"
  ) </dev/null >/dev/null 2>&1 & )
}

# e2e_started PID: when the process PID started, in clock ticks since boot; nothing once it
# has gone. A pid with its start time names one process: the system gives a freed pid to the
# next process it starts.
e2e_started() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  # The fields after the command's name, which may hold spaces, from the state on.
  stat=${stat##*) }
  set -- $stat
  echo "${20}"
}

# e2e_killours PID STARTED [SIGNAL]: signals PID only while it is still the process that
# started at STARTED (e2e_started).
e2e_killours() {
  if [ -n "$1" ] && [ -n "$2" ] && [ "$(e2e_started "$1")" = "$2" ]; then
    kill ${3:+-"$3"} "$1" 2>/dev/null || true
  fi
}

# Kills what e2e_start started (by its pid) and removes the temporary folder.
e2e_cleanup() {
  if [ -n "${E2E_PID:-}" ] && kill -0 "$E2E_PID" 2>/dev/null; then
    # SDL turns a terminate signal into a quit request, which a modal box ignores.
    e2e_killours "$E2E_PID" "${E2E_PID_STARTED:-}"
    sleep 1
    e2e_killours "$E2E_PID" "${E2E_PID_STARTED:-}" KILL
  fi
  [ -n "${E2E_TMP:-}" ] && rm -rf "$E2E_TMP"
  [ -n "${E2E_XVFB:-}" ] && e2e_killours "$E2E_XVFB" "${E2E_XVFB_STARTED:-}"
  return 0
}

# e2e_ownscreen WIDTHxHEIGHT: a private X server with a screen of that size for the rest
# of the script, on a display number it picks free itself; ended by e2e_cleanup. Call
# after e2e_tmpdir.
e2e_ownscreen() {
  local number
  if [ -n "${E2E_XVFB:-}" ]; then
    e2e_killours "$E2E_XVFB" "${E2E_XVFB_STARTED:-}"
    wait "$E2E_XVFB" 2>/dev/null || true
  fi
  exec 5<> <(:)
  # Left to itself the server resets when its last client leaves, and refuses whoever is
  # connecting meanwhile: a script's xdotool leaving as the game arrives cost the game its display.
  Xvfb -displayfd 5 -screen 0 "${1}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
  E2E_XVFB=$!
  E2E_XVFB_STARTED=$(e2e_started "$E2E_XVFB")
  # A script killed outright (ctest's timeout) runs no trap: its server goes with it, and the
  # game with the server. The watcher outlives the server when the script ends it itself, and
  # by then its pid may be another process's.
  (
    while kill -0 $$ 2>/dev/null; do sleep 1; done
    e2e_killours "$E2E_XVFB" "$E2E_XVFB_STARTED"
  ) </dev/null >/dev/null 2>&1 &
  read -r -t 60 number <&5 || e2e_fail "the $1 X server did not start"
  export DISPLAY=":$number"
}

# e2e_start OUT ERR PROGRAM [ARGS...]: starts a program in the background with its
# standard output and error going to files; its pid in E2E_PID.
e2e_start() {
  local out=$1 err=$2
  shift 2
  "$@" >"$out" 2>"$err" &
  E2E_PID=$!
  E2E_PID_STARTED=$(e2e_started "$E2E_PID")
}

# e2e_waitexit [TIMEOUT_S]: waits for E2E_PID to end; its exit code in E2E_RC. (Not in
# a $(...) subshell: only this shell can wait for its child.)
e2e_waitexit() {
  local timeout=${1:-30} i
  for ((i = 0; i < timeout * 10; i++)); do
    if ! kill -0 "$E2E_PID" 2>/dev/null; then
      E2E_RC=0
      wait "$E2E_PID" || E2E_RC=$?
      E2E_PID=
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "program $E2E_PID still running after ${timeout}s"
}

# e2e_waitwindow NAME [TIMEOUT_S]: prints the id of the viewable window titled exactly
# NAME. (xwininfo, since xdotool's search skips windows without a class, as SDL's
# message boxes are.)
e2e_waitwindow() {
  local name=$1 timeout=${2:-60} i info
  for ((i = 0; i < timeout * 10; i++)); do
    info=$(xwininfo -name "$name" 2>/dev/null || true)
    if grep -q "Map State: IsViewable" <<<"$info"; then
      awk '/Window id:/ {print $4; exit}' <<<"$info"
      return 0
    fi
    sleep 0.1
  done
  echo "--- windows on $DISPLAY:" >&2
  xwininfo -root -children 2>&1 | sed -n '/child/,$p' >&2 || true
  if [ -n "${E2E_PID:-}" ] && ! kill -0 "$E2E_PID" 2>/dev/null; then
    e2e_fail "no window titled '$name' after ${timeout}s; program $E2E_PID has ended"
  fi
  e2e_fail "no window titled '$name' after ${timeout}s"
}

# e2e_waitline FILE TEXT [TIMEOUT_S]: waits until FILE has a line containing TEXT.
e2e_waitline() {
  local file=$1 text=$2 timeout=${3:-60} i
  for ((i = 0; i < timeout * 10; i++)); do
    grep -qF -- "$text" "$file" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "--- $file:" >&2
  cat "$file" >&2 || true
  e2e_fail "no line with '$text' in $file after ${timeout}s"
}

# e2e_sendkey WINDOW KEY...: gives the window the input focus and types the keys
# (xdotool key names: Return, space, Escape, a, ...).
e2e_sendkey() {
  local window=$1
  shift
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  xdotool key --clearmodifiers "$@"
}

# e2e_holdkey WINDOW KEY / e2e_releasekey KEY: presses a key into the window and keeps
# it down until released, for checks of the held state.
e2e_holdkey() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  xdotool keydown "$2"
}
e2e_releasekey() {
  xdotool keyup "$1"
}

# e2e_closebox CAPTION: closes the message box titled CAPTION with the Return key.
e2e_closebox() {
  local window
  window=$(e2e_waitwindow "$1" "${2:-60}")
  e2e_sendkey "$window" Return
}

# e2e_screenshot FILE: the whole screen as a PNG.
e2e_screenshot() {
  import -window root "$1"
}

# e2e_pixel FILE X Y: prints "R G B" (0..255) of a pixel of a screenshot.
e2e_pixel() {
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 \
    -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]' info:
}

# e2e_pixelis FILE X Y R G B [TOLERANCE]: true when the pixel is that colour.
e2e_pixelis() {
  local r=$4 g=$5 b=$6 tol=${7:-2} gr gg gb d
  read -r gr gg gb <<<"$(e2e_pixel "$1" "$2" "$3")"
  for d in $((gr - r)) $((gg - g)) $((gb - b)); do
    [ "${d#-}" -le "$tol" ] || return 1
  done
}

# e2e_waitscreen FILE CHECK [ARGS...]: screenshots FILE until CHECK FILE ARGS... holds, or for
# 60 s: a slow frame may not have drawn it yet. The checks that follow say what it shows.
e2e_waitscreen() {
  local file=$1 i
  shift
  for ((i = 0; i < 240; i++)); do
    e2e_screenshot "$file"
    "$1" "$file" "${@:2}" && return 0
    sleep 0.25
  done
}

# e2e_buttonsshown FILE Y...: true when a menu button's face lies at each height of the column.
e2e_buttonsshown() {
  local file=$1 y
  shift
  for y in "$@"; do
    e2e_pixelis "$file" 340 "$y" 73 42 23 12 || return 1
  done
}

# e2e_expectpixel FILE X Y R G B [TOLERANCE]: fails unless the pixel is that colour.
e2e_expectpixel() {
  e2e_pixelis "$@" || e2e_fail "pixel ($2,$3) of $1 is $(e2e_pixel "$1" "$2" "$3"), expected $4 $5 $6"
}

# Every script has an X server of its own at the game's default size, on a display number
# the server picks free itself: runs from two build folders at once never share a screen,
# nor does one end the other's server.
trap 'e2e_cleanup' EXIT
e2e_ownscreen 800x600

# The sanitizer build's leak check runs at exit, after the system GL driver has been
# unloaded; what it reports there cannot be told from our own leaks, and its exit code
# would hide the game's. The unit and gl suites check our leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# e2e_gamefolder DIR: a fresh copy of the generated sample game folder.
e2e_gamefolder() {
  local source="$GAME_BIN_DIR/gamefolder"
  [ -d "$source/levels" ] || e2e_fail "no generated game folder at $source"
  mkdir -p "$1"
  cp -r "$source"/. "$1"/
  rm -f "$1/gamcfg.cfg" "$1/ldata.lbn" "$1"/levels/*/world.gbn
}

# e2e_frameclock: the game started next runs on the clock of its frames (frameclock.c), the same
# ticks from the level's load on every run, and counts its frames in E2E_FRAMES for the waits
# below. Call after e2e_tmpdir.
e2e_frameclock() {
  E2E_GAME_PRELOAD="$GAME_BIN_DIR/frameclock.so"
  export E2E_FRAMES="$E2E_TMP/frames"
  rm -f "$E2E_FRAMES"
}

# e2e_frames: how many frames the game has shown since it loaded the level (0 before its first).
e2e_frames() {
  local n
  n=$(tr -d ' \n' <"$E2E_FRAMES" 2>/dev/null || true)
  echo "${n:-0}"
}

# e2e_waitframes N: waits until the game has shown frame N of the level. A loaded machine
# shows them slower, so the wait is bounded only by the game staying alive (and ctest's timeout).
e2e_waitframes() {
  while (($(e2e_frames) < $1)); do
    e2e_alive err.txt
    sleep 0.05
  done
}

# e2e_startgame OUT ERR: starts the game in the current folder and waits for its viewable
# window, found by the process that owns it (its title changes with the frame rate); the
# window id in E2E_WINDOW. A shared object named in E2E_GAME_PRELOAD is preloaded into the
# game alone (the sanitizers' runtime then does not come first, which they are told to allow).
e2e_startgame() {
  local game="$GAME_BIN_DIR/ombrel_saga" i id
  local preload=()
  [ -x "$game" ] || e2e_fail "missing $game"
  if [ -n "${E2E_GAME_PRELOAD:-}" ]; then
    [ -f "$E2E_GAME_PRELOAD" ] || e2e_fail "missing $E2E_GAME_PRELOAD"
    preload=(env LD_PRELOAD="$E2E_GAME_PRELOAD" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
  fi
  e2e_start "$1" "$2" "${preload[@]}" "$game"
  E2E_WINDOW=
  for ((i = 0; i < 900; i++)); do
    for id in $(xdotool search --pid "$E2E_PID" 2>/dev/null || true); do
      if xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"; then
        E2E_WINDOW=$id
        return 0
      fi
    done
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the game ended before showing its window: $(cat "$2")"
    sleep 0.1
  done
  e2e_fail "no window of the game after 90s"
}

# e2e_waitinstalled: waits until the first frame's installation has baked the grid of
# every level; the menus take no clicks before that.
e2e_waitinstalled() {
  local i dir done
  for ((i = 0; i < 1200; i++)); do
    done=yes
    for dir in levels/*/; do
      [ -s "$dir/world.gbn" ] || done=
    done
    [ -n "$done" ] && return 0
    sleep 0.1
  done
  e2e_fail "the installation did not finish within 120s"
}

# e2e_click X Y: a left click held long enough for the game's polled input to see it.
e2e_click() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.25
  xdotool mouseup 1
}

# e2e_rest: the cursor parked in a corner away from every button, and time for the
# hover shading and slides to settle.
e2e_rest() {
  xdotool mousemove 799 599
  sleep "${1:-1.5}"
}

# e2e_countcolour FILE X Y W H R G B [FUZZ%]: how many pixels of the area have that colour.
e2e_countcolour() {
  local file=$1 x=$2 y=$3 w=$4 h=$5 r=$6 g=$7 b=$8 fuzz=${9:-8}
  convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -alpha off -fuzz "${fuzz}%" \
    -fill white -opaque "rgb($r,$g,$b)" -fill black +opaque white \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

# e2e_alive ERR: fails when the game has ended.
e2e_alive() {
  kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the game ended: $(cat "$1")"
}

# e2e_fraction FILE X Y W H EXPR: the share (0..1) of the area's pixels for which the
# ImageMagick expression over r, g, b (0..1) holds.
e2e_fraction() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -alpha off -fx "($6)?1:0" -format '%[fx:mean]' info:
}

# e2e_atleast VALUE MIN: true when the decimal VALUE is at least MIN.
e2e_atleast() {
  awk -v v="$1" -v m="$2" 'BEGIN { exit !(v >= m) }'
}

# e2e_waithero FILE: waits until the hero stands in the middle of the view in his own colour
# (a magenta shirt nothing in the yard has), the level being up; the last screenshot in FILE.
e2e_waithero() {
  local i middle=0
  for ((i = 0; i < 100; i++)); do
    e2e_screenshot "$1"
    middle=$(e2e_fraction "$1" 300 150 200 300 "r>g+0.3&&b>g+0.25")
    e2e_atleast "$middle" 0.02 && return 0
    sleep 0.2
  done
  e2e_fail "the hero is not in the middle of the view (shirt fraction $middle)"
}

# e2e_clickbegin: Begin clicked in the title menu once the installation has finished;
# returns when the menu's Begin button has left the screen: the default level loads.
e2e_clickbegin() {
  e2e_waitinstalled
  e2e_rest 2
  e2e_pressbegin
}

# e2e_pressbegin: Begin clicked in the menu on the screen (the title menu or the in-game
# one); returns when its Begin button has left the screen.
e2e_pressbegin() {
  local i
  e2e_click 400 75
  for ((i = 0; i < 240; i++)); do
    e2e_screenshot begin.png
    e2e_pixelis begin.png 340 75 73 42 23 12 || return 0
    e2e_alive err.txt
    sleep 0.25
  done
  e2e_fail "Begin did not leave the title menu within 60s"
}

# e2e_begin: a fresh sample game folder, the game started in it (out.txt, err.txt), and
# Begin clicked: the default level loads.
e2e_begin() {
  e2e_gamefolder "$E2E_TMP/game"
  cd "$E2E_TMP/game" || e2e_fail "no game folder"
  e2e_startgame out.txt err.txt
  e2e_clickbegin
}
