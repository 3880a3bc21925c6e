#!/usr/bin/env bash
# A player's first shot: from the start he walks onto the Berettas lying ahead with the use
# key held, turns round to the yard's north wall, draws them (left click) and raises the aim
# (left click), nudges the aim aside with the mouse and fires (left click). The shot is
# heard: SDL's disk audio driver writes samples that are not silence; the wall shows a dark
# bullet hole where the crosshair points; no box comes up.
export SDL_AUDIODRIVER=disk
source "$GAME_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/player.bash"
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
# Two quarter turns by the mouse face him back up the path to the north wall: a key held for a
# time turns him by as many frames as that time brings, fewer on a loaded machine.
play_mouseturn left
play_mouseturn left

play_draw
play_aimandfire

play_hole aimed shot
play_heard
play_noerrors
echo "weaponshot e2e passed"
