#!/usr/bin/env bash
# A player's first start in a new game folder bakes the grid of every level, writes the
# configuration and an empty list of finished levels, and shows the title menu with its
# five buttons; a second start leaves the grids alone. Exit? and OK end the game with 0.
source "$GAME_E2E_LIB"
e2e_tmpdir
e2e_gamefolder "$E2E_TMP/game"
cd "$E2E_TMP/game"
levels=(levels/*/)
[ ${#levels[@]} -ge 2 ] || e2e_fail "the sample folder has fewer than two levels"

exitgame() {
  e2e_click 400 285
  sleep 1.5
  e2e_click 100 525
  e2e_waitexit 30
  [ "$E2E_RC" = 0 ] || e2e_fail "exit code $E2E_RC: $(cat "$1")"
}

e2e_startgame out1.txt err1.txt
for level in "${levels[@]}"; do
  for ((i = 0; i < 600; i++)); do
    [ -s "${level}world.gbn" ] && break
    sleep 0.1
  done
  [ -s "${level}world.gbn" ] || e2e_fail "no grid baked for $level"
done
[ -f gamcfg.cfg ] || e2e_fail "gamcfg.cfg not created"
[ -f ldata.lbn ] && [ ! -s ldata.lbn ] || e2e_fail "ldata.lbn missing or not empty"

e2e_rest 2
e2e_waitscreen title.png e2e_buttonsshown 75 145 215 285 355
# The five buttons' faces in their column, the backdrop beside them, the curtain below.
for y in 75 145 215 285 355; do
  e2e_expectpixel title.png 340 "$y" 73 42 23 12
done
e2e_expectpixel title.png 600 75 54 41 71 12
e2e_expectpixel title.png 400 560 113 15 25 20
if grep -q "^ERROR: " err1.txt; then
  e2e_fail "message box shown: $(grep '^ERROR: ' err1.txt)"
fi
stamps=$(stat -c '%n %y %s' levels/*/world.gbn)
exitgame err1.txt

e2e_startgame out2.txt err2.txt
sleep 3
e2e_alive err2.txt
[ "$(stat -c '%n %y %s' levels/*/world.gbn)" = "$stamps" ] || e2e_fail "a second start rewrote a grid"
e2e_rest 1
exitgame err2.txt
echo "first start e2e passed"
