#!/usr/bin/env bash
# A damaged level file in its own level folder: the installation reports it and goes on,
# and loading it from the Load panel shows the error and keeps the menu.
source "$GAME_E2E_LIB"
e2e_tmpdir
e2e_gamefolder "$E2E_TMP/game"
cd "$E2E_TMP/game"
mkdir -p levels/Broken
# A real level cut short in the middle of its records.
head -c 4000 levels/Tolvan2/level.lbn >levels/Broken/level.lbn
message="ERROR: The level file is damaged or incomplete."

# closeboxes ERR N: closes error boxes until N lines of the message are on standard error.
closeboxes() {
  local i
  for ((i = 0; i < 1200; i++)); do
    [ "$(grep -acF -- "$message" "$1" || true)" -ge "$2" ] && break
    sleep 0.1
  done
  [ "$(grep -acF -- "$message" "$1" || true)" -ge "$2" ] || e2e_fail "no '$message' line: $(cat "$1")"
  # The line is written before the box opens: wait for the box, then for any that follow.
  e2e_closebox ERROR
  local quiet=0
  while [ "$quiet" -lt 10 ]; do
    if xwininfo -name ERROR 2>/dev/null | grep -q "Map State: IsViewable"; then
      e2e_closebox ERROR
      quiet=0
    else
      quiet=$((quiet + 1))
    fi
    sleep 0.2
  done
}

e2e_startgame out.txt err.txt
closeboxes err.txt 1
for level in levels/Courtyard levels/Tolvan2; do
  for ((i = 0; i < 600; i++)); do [ -s "$level/world.gbn" ] && break; sleep 0.1; done
  [ -s "$level/world.gbn" ] || e2e_fail "no grid baked for $level: $(cat err.txt)"
done
[ ! -e levels/Broken/world.gbn ] || e2e_fail "a grid was written for the damaged level"

# shows FILE X Y W H EXPR SHARE: true when that share of the area meets the colour expression.
shows() { e2e_atleast "$(e2e_fraction "$1" "$2" "$3" "$4" "$5" "$6")" "$7"; }
rows="g>0.6&&r<0.5&&b<0.5"
marked="r>0.5&&g>0.5&&b<0.3"

# Load panel: the first row is "Broken" (sorted by name), then OK. The rows are clicked once
# their green names show (the panel has slid open), and OK once the first row is marked: two
# clicks a slow frame takes at once count as one, at the second's place.
e2e_rest 2
e2e_click 400 145
e2e_waitscreen panel.png shows 0 0 260 40 "$rows" 0.01
shows panel.png 0 0 260 40 "$rows" 0.01 || e2e_fail "the Load panel shows no rows"
e2e_click 230 28
e2e_waitscreen marked.png shows 0 0 400 20 "$marked" 0.15
shows marked.png 0 0 400 20 "$marked" 0.15 || e2e_fail "the Load panel's first row is not marked"
e2e_click 100 525
closeboxes err.txt 2
e2e_alive err.txt

# Still in the title menu with its buttons.
e2e_rest 3
e2e_waitscreen menu.png e2e_buttonsshown 75 145 215 285 355
for y in 75 145 215 285 355; do
  e2e_expectpixel menu.png 340 "$y" 73 42 23 12
done
e2e_click 400 285
sleep 1.5
e2e_click 100 525
e2e_waitexit 30
[ "$E2E_RC" = 0 ] || e2e_fail "exit code $E2E_RC: $(cat err.txt)"
echo "damaged level e2e passed"
