#!/usr/bin/env bash
# The game started in a game folder without a configuration file: it writes the default one,
# shows its full-screen window titled "Ombrel_Saga" (the frame rate once frames run),
# keeps running, and ends with exit code 0 when asked to quit.
source "$GAME_E2E_LIB"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

game="$GAME_BIN_DIR/ombrel_saga"
[ -x "$game" ] || e2e_fail "missing $game"
e2e_tmpdir
e2e_gamefolder "$E2E_TMP/game"
cd "$E2E_TMP/game"
e2e_start out.txt err.txt "$game"

# The game's viewable window, found by the process that owns it (its title changes).
window=
for ((i = 0; i < 200; i++)); do
  for id in $(xdotool search --pid "$E2E_PID" 2>/dev/null || true); do
    if xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"; then
      window=$id
      break 2
    fi
  done
  kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the game ended before showing its window: $(cat err.txt)"
  sleep 0.1
done
[ -n "$window" ] || e2e_fail "no window of the game after 20s"

title=$(xdotool getwindowname "$window")
[[ "$title" == "Ombrel_Saga" || "$title" =~ ^[0-9]*$ ]] || e2e_fail "window title '$title'"
info=$(xwininfo -id "$window")
grep -q "Width: 800$" <<<"$info" || e2e_fail "window is not 800 wide: $info"
grep -q "Height: 600$" <<<"$info" || e2e_fail "window is not 600 high: $info"

# Created with the defaults 800, 600, 50, 50 before the window opened.
[ -f gamcfg.cfg ] || e2e_fail "gamcfg.cfg not created"
bytes=$(od -An -v -tx1 gamcfg.cfg | tr -s ' \n' ' ')
[ "$bytes" = " 20 03 00 00 58 02 00 00 32 00 00 00 32 00 00 00 " ] || e2e_fail "gamcfg.cfg holds$bytes"

# A while of frames, and no box raised on the way.
sleep 1
kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the game ended by itself: $(cat err.txt)"
if grep -q "^ERROR: " err.txt; then
  e2e_fail "message box shown: $(grep '^ERROR: ' err.txt)"
fi

# SDL turns the terminate signal into the same quit request as closing the window
# (the X server here has no window manager to ask the window to close).
kill -TERM "$E2E_PID"
e2e_waitexit 30
[ "$E2E_RC" = 0 ] || e2e_fail "exit code $E2E_RC: $(cat err.txt)"
echo "shell e2e passed"
