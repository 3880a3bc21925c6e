#!/usr/bin/env bash
# Begin loads the default level and shows it from the hero's camera: sky above, grass and
# paving below, the gauges in the corner. (The "Loading..." panel stands only while the
# small sample level loads, too briefly to catch reliably; the menu drawing tests check it.) Esc opens the in-game menu, whose
# Exit? and OK end the game with 0.
source "$GAME_E2E_LIB"
e2e_tmpdir
e2e_begin
xdotool mousemove 799 599

# The level: the health gauge's blue, sky in the upper part, green grass in the lower.
level=
for ((i = 0; i < 100; i++)); do
  e2e_screenshot level.png
  sky=$(e2e_fraction level.png 0 60 800 200 "b>r+0.15")
  grass=$(e2e_fraction level.png 0 300 800 300 "g>r+0.08&&g>b")
  if e2e_atleast "$sky" 0.3 && e2e_atleast "$grass" 0.05; then
    level=yes
    break
  fi
  sleep 0.2
done
[ -n "$level" ] || e2e_fail "the level is not drawn (sky $sky, grass $grass)"
e2e_expectpixel level.png 60 15 26 33 247 20
e2e_alive err.txt
if grep -q "^ERROR: " err.txt; then
  e2e_fail "message box shown: $(grep '^ERROR: ' err.txt)"
fi

# Esc: the in-game menu's six buttons over the backdrop.
e2e_holdkey "$E2E_WINDOW" Escape
sleep 0.3
e2e_releasekey Escape
e2e_rest 2
e2e_waitscreen menu.png e2e_buttonsshown 75 145 215 285 355 425
for y in 75 145 215 285 355 425; do
  e2e_expectpixel menu.png 340 "$y" 73 42 23 12
done

# Exit? then OK.
e2e_click 400 355
sleep 1.5
e2e_click 100 525
e2e_waitexit 30
[ "$E2E_RC" = 0 ] || e2e_fail "exit code $E2E_RC: $(cat err.txt)"
echo "begin e2e passed"
