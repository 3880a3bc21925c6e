#!/usr/bin/env bash
# The ivy on the tower in the yard's north-east climbed by keys, as a player does: right after
# Begin he faces down the path; two taps of Left turn him a quarter (each tap one
# 45-degree turn) to face east, and a run there ends against the ivy, which stops the walk.
# With D held he takes hold; Up with D still held climbs him up and over onto the tower's top.
source "$GAME_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/player.bash"

# The ivy's leaves, dark green over the wall; the yard's grass, a brighter green; the
# tower's stone top, grey.
ivy="g>r&&g>b&&g<0.45"
grass="g>r+0.1&&g>b+0.1&&g>0.35"
stone="abs(r-g)<0.06&&abs(g-b)<0.06"

# bottom FILE EXPR: the colour's share of the view's bottom band (under his feet).
bottom() { e2e_fraction "$1" 0 500 800 100 "$2"; }

e2e_tmpdir
play_begin
play_waitstill facingpath

# Each tap turns him on the spot; the camera stays put, so the view rests once he has turned.
play_turn left 0.3
play_waitstill turned1
play_turn left 0.3
play_waitstill turned2

# Run east until the ivy fills the view above his head and the view rests: the wall stopped him.
play_runto atwall play_shows 250 100 300 120 "$ivy" 0.3
e2e_atleast "$(bottom atwall.png "$grass")" 0.3 || e2e_fail "no grass under his feet at the ivy"
# The ivy rises above the first row read there, so this is that row.
below=$(play_skyline atwall.png 150)

# D held: he takes hold of the ivy; Up with D held climbs it, and at its top pulls him up into a
# crouch, where he stays while D is held. He is up once the tower's stone fills most of the view
# under him and the far wall's top has dropped down the view (the camera keeps his height):
# hold on until the screen shows both, then let go, and he stands on the top.
xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
xdotool keydown d
sleep 0.5
xdotool keydown Up
up=
for ((i = 0; i < 80; i++)); do
  e2e_screenshot climbing.png
  if e2e_atleast "$(bottom climbing.png "$stone")" 0.5 &&
    e2e_atleast "$(play_skyline climbing.png 150)" $((below + 40)); then
    up=yes
    break
  fi
  e2e_alive err.txt
  sleep 0.25
done
xdotool keyup Up keyup d
[ -n "$up" ] || e2e_fail "the ivy did not take him up (grass $(bottom climbing.png "$grass"), skyline at $(play_skyline climbing.png 150), $below at the foot)"

# Stood up at the top's rim, he walks on for two and a half seconds, some 300 units (a start and
# five strides of the walk), and the ivy over the rim has left the view's foot: the tower's stone
# fills the view under him, no grass, the skyline (the yard's walls far below him now) well down
# the view, and he is in the middle of it, still a few strides short of the yard's wall.
play_waitstill rim
play_hold 2.5 Up Shift_L
play_waitstill ontop
e2e_atleast 0.005 "$(bottom ontop.png "$grass")" || e2e_fail "grass under him after the climb"
e2e_atleast "$(bottom ontop.png "$stone")" 0.6 || e2e_fail "no stone top under him ($(bottom ontop.png "$stone"))"
e2e_atleast "$(play_skyline ontop.png 150)" $((below + 80)) || e2e_fail "the view did not rise with him"
e2e_waithero ontop.png
play_noerrors
play_exit
echo "ivyclimb e2e passed"
