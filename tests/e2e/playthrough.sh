#!/usr/bin/env bash
# The default level as a player meets it: Begin, the mission letter taken from under his
# feet and read, a walk and a run down the path, a jump and turns, then back to the menu and
# out with Exit? and OK. Throughout, no box comes up and nothing writes an ERROR line.
# The route's steps are functions below; those marked "still to come" wait for content
# the level does not have yet and only say so. The play test PlayRoute plays the same
# opening on the game's clock and checks where it leaves him.
source "$GAME_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/player.bash"

sky="b>r+0.15"
grass="g>r+0.08&&g>b"
parchment="r>0.75&&g>0.68&&b>0.5&&b<0.8&&r>b+0.15"
shirt="r>g+0.3&&b>g+0.25"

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
  play_walk 1.5
  play_screen walked
  play_changed standing walked 20000
  play_run 1.5
  play_screen ran
  play_changed walked ran 20000
  play_noerrors
}

# A jump on the spot once he has come to a stand: the view follows him up (the line of the
# far walls drops in the view) and comes back down as he lands. Then a turn each way.
route_jumpandturn() {
  sleep 1.5
  play_screen beforejump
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
  play_screen landed
  line=$(play_skyline landed.png 40)
  [ "$highest" -ge $((ground + 8)) ] || e2e_fail "the view did not rise with a jump (walls at $ground, at most $highest)"
  [ "${line#-}" -le $((ground + 4)) ] && [ "$line" -ge $((ground - 4)) ] ||
    e2e_fail "he did not land where he took off (walls at $ground before, $line after)"
  play_turn left 1.2
  sleep 1.5
  play_screen turned
  # He turns on the spot; the camera keeps the view, so only he changes in it.
  play_changed landed turned 1500
  play_turn right 1.2
  sleep 1.5
  play_noerrors
}

# ---- Still to come: the level and the hero lack what these steps need. Each names what it
# will play once that is in.

# Run at the crates, jump onto them, hang from the ledge of the top one, move along it and
# climb up.
route_cratesandledge() { echo "still to come: crates, hang and climb"; }

# Drop down and crawl where the level leaves room for it.
route_crawl() { echo "still to come: crawl"; }

# Take the weapon lying near the start, its ammunition and a health pack with the use key:
# the pickup notices and the weapon panel appear. (The Uzi magazine by the path lies between
# two strides of the run's end, too fine for keys held on the real clock.)
route_pickups() { echo "still to come: weapon, ammunition and health pack near the start"; }

# Aim and fire at a wall: a bullet hole, the ammunition count falls, a shot is heard.
route_fireatwall() { echo "still to come: fire at a wall"; }

# Open the shed's door, take every gold bar: "Level Finished", the menu returns, ldata.lbn
# holds the level and the Load panel marks it.
route_doorandvaluables() { echo "still to come: the door and every valuable"; }

# The town level: civilians walk, take cover when shot near, die and fade; an armed one
# lowers his health; his death fades to the menu.
route_town() { echo "still to come: the town level"; }

e2e_tmpdir
route_begin
route_readletter
route_walkandrun
route_jumpandturn
route_cratesandledge
route_crawl
route_pickups
route_fireatwall
route_doorandvaluables
route_town
play_exit
play_noerrors_after=$(grep -c "ERROR" "$E2E_TMP/game/err.txt" || true)
[ "$play_noerrors_after" = 0 ] || e2e_fail "ERROR lines on standard error: $(grep ERROR "$E2E_TMP/game/err.txt")"
echo "playthrough e2e passed"
