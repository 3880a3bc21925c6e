#!/usr/bin/env bash
# A player's first shot: from the start he walks onto the Berettas lying ahead with the use
# key held, turns round to the yard's north wall, draws them (left click) and raises the aim
# (left click), nudges the aim aside with the mouse and fires (left click). The shot is
# heard: SDL's disk audio driver writes samples that are not silence; the wall shows a dark
# bullet hole where the crosshair points; no box comes up.
export SDL_AUDIODRIVER=disk
source "$GAME_E2E_LIB"
e2e_tmpdir
export SDL_DISKAUDIOFILE="$E2E_TMP/audio.raw"
e2e_begin
xdotool mousemove 400 300

e2e_waithero start.png

# Off the mission letter at his feet first, then on with the use key held over the weapon.
xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
xdotool keydown Shift_R keydown Up
sleep 0.7
xdotool keydown Control_R
sleep 1.6
xdotool keyup Up keyup Shift_R keyup Control_R
sleep 2
# Four eighth turns to his left face him back up the path to the north wall.
xdotool keydown Left
sleep 2.1
xdotool keyup Left
sleep 1.5

# Draw, then raise the aim.
e2e_click 400 300
sleep 1.5
e2e_click 400 300
sleep 1.5
# The mouse turns the aim a little to his right, away from where the raise may have fired.
xdotool mousemove 370 300
sleep 0.5
xdotool mousemove 400 300
sleep 0.8
e2e_screenshot aimed.png
e2e_click 400 300
sleep 1
e2e_screenshot shot.png

# A dark patch under the crosshair that was not there before the shot: the hole, a few
# pixels across at this distance, around the crosshair's centre dot.
dark="r+g+b<0.6"
before=$(e2e_fraction aimed.png 394 294 12 12 "$dark")
after=$(e2e_fraction shot.png 394 294 12 12 "$dark")
awk -v a="$after" -v b="$before" 'BEGIN { exit !(a >= b + 0.04) }' ||
  e2e_fail "no dark hole under the crosshair (dark share $before before the shot, $after after)"

[ -s "$SDL_DISKAUDIOFILE" ] || e2e_fail "no sound was played (no disk audio output)"
loud=$(od -An -v -tu1 "$SDL_DISKAUDIOFILE" | tr -s ' ' '\n' | awk '$1 != "" && $1 != 0 { n++ } END { print n + 0 }')
e2e_atleast "$loud" 1000 || e2e_fail "the shot was silent ($loud non-zero bytes)"

e2e_alive err.txt
if grep -q "^ERROR: " err.txt; then
  e2e_fail "message box shown: $(grep '^ERROR: ' err.txt)"
fi
echo "weaponshot e2e passed"
