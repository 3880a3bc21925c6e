#!/usr/bin/env bash
# The default level as a player meets it: Begin, the mission letter taken from under his
# feet and read, the Berettas ahead taken with the use key, a shot at the
# yard's north wall (a hole, a round less in the weapon's panel, the shot heard), a walk and a
# run down the path, a jump and turns, then back to the menu and out with Exit? and OK.
# Throughout, no box comes up and nothing writes an ERROR line.
# The rest of the route needs steps too fine for keys held on the real clock and is played on
# the game's clock by the play tests PlayRoute.* (tests/play/playroute_gltest.cpp), named at
# the end below; the town is tests/e2e/towncivilians.sh.
export SDL_AUDIODRIVER=disk
source "$GAME_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/player.bash"

sky="b>r+0.15"
grass="g>r+0.08&&g>b"
parchment="r>0.75&&g>0.68&&b>0.5&&b<0.8&&r>b+0.15"
shirt="r>g+0.3&&b>g+0.25"
# The weapon panel's grey icons over the sky.
panelicon="r>0.45&&g>0.45&&b>0.45&&b<r+0.12"

# The level in view: sky above, grass below, the hero in the middle.
route_begin() {
  e2e_begin
  xdotool mousemove 400 300
  play_waitfor level 0 60 800 200 "$sky" 0.3 30
  play_waitfor level 300 150 200 300 "$shirt" 0.02 10
  play_noerrors
}

# The mission letter lies at his feet: the use key takes it, the reader opens over the
# view with its page, and its close button returns to the game.
route_readletter() {
  play_use
  play_waitfor reader 200 150 400 300 "$parchment" 0.5 15
  e2e_click 460 575
  play_waitfor afterreader 0 60 800 200 "$sky" 0.3 15
  xdotool mousemove 400 300
  play_noerrors
}

# Down the path at a walk, then at a run: the view moves on each time.
route_walkandrun() {
  play_screen standing
  xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
  xdotool keydown Up keydown Shift_L
  play_waitmoved standing walked 20000
  xdotool keyup Up keyup Shift_L
  play_screen walked
  xdotool keydown Up
  play_waitmoved walked ran 20000
  xdotool keyup Up
  play_noerrors
}

# A jump on the spot once he has come to a stand: the view follows him up (the line of the
# far walls drops in the view) and comes back down as he lands. Then a turn each way.
route_jumpandturn() {
  play_waitstill beforejump
  local ground highest=0 line i try
  ground=$(play_skyline beforejump.png 40)
  # A press that a slow frame missed is pressed again, as a player would.
  for ((try = 0; try < 3 && highest < ground + 8; try++)); do
    xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || true
    xdotool keydown space
    for ((i = 0; i < 10; i++)); do
      play_screen "jump$try$i"
      line=$(play_skyline "jump$try$i.png" 40)
      [ "$line" -gt "$highest" ] && highest=$line
      [ "$i" = 3 ] && xdotool keyup space
      sleep 0.05
    done
    sleep 1.5
  done
  play_waitstill landed
  line=$(play_skyline landed.png 40)
  [ "$highest" -ge $((ground + 8)) ] || e2e_fail "the view did not rise with a jump (walls at $ground, at most $highest)"
  [ "${line#-}" -le $((ground + 4)) ] && [ "$line" -ge $((ground - 4)) ] ||
    e2e_fail "he did not land where he took off (walls at $ground before, $line after)"
  # He turns on the spot; the camera keeps the view, so only he changes in it. A press that a
  # slow frame missed is pressed again, as a player would.
  for ((try = 0; try < 3; try++)); do
    play_turn left 1.2
    sleep 1.5
    play_screen turned
    e2e_atleast "$(play_difference landed.png turned.png)" 1500 && break
  done
  play_changed landed turned 1500
  play_turn right 1.2
  sleep 1.5
  play_noerrors
}

# The Berettas lie straight ahead: he walks onto them with the use key held and squats for
# them. (Their magazine, further down the path, is taken by a walk on down it in
# tests/e2e/playerkeys.sh.)
route_pickups() {
  play_walkandtake 2.3
  # He stands up from the squat.
  sleep 1.5
  play_noerrors
}

# Round to the yard's north wall (two quarter turns by the mouse), the Berettas drawn: their
# panel comes up at the top right. Aimed (nudged aside, away from where the raise may have
# fired) and fired: a hole under the crosshair, the panel's count of rounds changes, the shot
# is heard. Then the aim let go, the weapon holstered, and back round down the path.
route_fireatwall() {
  play_mouseturn left
  play_mouseturn left
  play_draw
  play_waitfor drawn 680 10 110 50 "$panelicon" 0.04 20
  play_aimandfire
  play_hole aimed shot
  play_changed aimed shot 8 690 68 100 26
  play_heard
  play_lower
  play_holster
  play_mouseturn right
  play_mouseturn right
  play_noerrors
}

e2e_tmpdir
export SDL_DISKAUDIOFILE="$E2E_TMP/audio.raw"
route_begin
route_readletter
route_pickups
route_fireatwall
route_walkandrun
route_jumpandturn
# Played by the play tests on the game's clock, being too timing-sensitive for keys held on
# the real clock and screenshots: the crates, the ledge, the climb and the drop
# (PlayRoute.HeJumpsOntoTheCratesHangsFromALedgeMovesAlongItClimbsUpAndDrops); the crawl
# (PlayRoute.HeCrossesTheYardToTheTunnelAndCrawlsThrough); the Berettas' magazine and the
# health pack on the terrace
# (PlayRoute.AtTheStartHeTakesTheBerettasTheirMagazineFiresAtAWallAndTakesAHealthPack);
# the shed's door and every valuable to "Level Finished", the menu, ldata.lbn and the Load
# panel's mark (PlayRoute.HeOpensTheShedAndCollectsEveryValuableTillTheLevelIsFinished).
# The town level's civilians: tests/e2e/towncivilians.sh.
play_exit
play_noerrors_after=$(grep -c "ERROR" "$E2E_TMP/game/err.txt" || true)
[ "$play_noerrors_after" = 0 ] || e2e_fail "ERROR lines on standard error: $(grep ERROR "$E2E_TMP/game/err.txt")"
echo "playthrough e2e passed"
