#!/usr/bin/env bash
# A game folder whose Tolvan2 was built from its authoring text by buildlevel: Begin loads
# it and the level is drawn (sky above), with no message box.
source "$GAME_E2E_LIB"
e2e_tmpdir
e2e_gamefolder "$E2E_TMP/game"
cd "$E2E_TMP/game"
rm -f levels/Tolvan2/level.lbn
"$GAME_BIN_DIR/buildlevel" --game . Tolvan2 >build.txt 2>&1 || e2e_fail "buildlevel failed: $(cat build.txt)"
[ -s levels/Tolvan2/level.lbn ] || e2e_fail "buildlevel wrote no level file"
e2e_startgame out.txt err.txt
for ((i = 0; i < 600; i++)); do [ -s levels/Tolvan2/world.gbn ] && break; sleep 0.1; done
e2e_rest 2
e2e_click 400 75
xdotool mousemove 799 599

level=
for ((i = 0; i < 100; i++)); do
  e2e_screenshot level.png
  sky=$(e2e_fraction level.png 0 60 800 200 "b>r+0.15")
  if e2e_atleast "$sky" 0.3; then
    level=yes
    break
  fi
  sleep 0.2
done
[ -n "$level" ] || e2e_fail "the built level is not drawn (sky $sky)"
e2e_expectpixel level.png 60 15 26 33 247 20
e2e_alive err.txt
if grep -q "^ERROR: " err.txt; then
  e2e_fail "message box shown: $(grep '^ERROR: ' err.txt)"
fi
echo "builtlevel e2e passed"
