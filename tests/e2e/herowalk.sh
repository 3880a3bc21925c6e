#!/usr/bin/env bash
# The hero as a player first sees him: after Begin he stands in the middle of the view in
# his own colour (a magenta shirt nothing in the yard has; the lamp by the start lights it);
# holding Up walks and runs him down the path and the view moves on; no box comes up.
source "$GAME_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/player.bash"
e2e_tmpdir
e2e_begin
xdotool mousemove 400 300

shirt="r>g+0.3&&b>g+0.25"
e2e_waithero start.png
# Nowhere else: the colour is his alone.
left=$(e2e_fraction start.png 0 0 250 600 "$shirt")
right=$(e2e_fraction start.png 550 0 250 600 "$shirt")
e2e_atleast 0.001 "$left" || e2e_fail "his colour left of him ($left)"
e2e_atleast 0.001 "$right" || e2e_fail "his colour right of him ($right)"

# Much of the view changes as the path moves under him.
e2e_holdkey "$E2E_WINDOW" Up
play_waitmoved start moving 30000
e2e_releasekey Up

e2e_alive err.txt
if grep -q "^ERROR: " err.txt; then
  e2e_fail "message box shown: $(grep '^ERROR: ' err.txt)"
fi
echo "herowalk e2e passed"
