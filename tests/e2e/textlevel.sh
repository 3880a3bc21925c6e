#!/usr/bin/env bash
# A level made from its authoring text: buildlevel turns the sample folder's text of Tolvan2
# into its level.lbn, and Begin then shows that level from the hero's camera (sky above,
# the gauges in the corner) with no message box.
source "$GAME_E2E_LIB"
e2e_tmpdir
e2e_gamefolder "$E2E_TMP/game"
cd "$E2E_TMP/game" || e2e_fail "no game folder"

before=$(md5sum levels/Tolvan2/level.lbn)
"$GAME_BIN_DIR/buildlevel" Tolvan2 >build.txt 2>&1 || e2e_fail "buildlevel refused the sample text: $(cat build.txt)"
grep -q "wrote levels/Tolvan2/level.lbn" build.txt || e2e_fail "buildlevel said: $(cat build.txt)"
[ "$(md5sum levels/Tolvan2/level.lbn)" != "$before" ] || e2e_fail "level.lbn was not rewritten"

e2e_startgame out.txt err.txt
e2e_clickbegin
xdotool mousemove 799 599

# The level: the health gauge's blue, and sky across the upper part.
level=
for ((i = 0; i < 100; i++)); do
  e2e_screenshot level.png
  sky=$(e2e_fraction level.png 0 60 800 200 "b>r+0.05")
  if e2e_atleast "$sky" 0.3 && [ "$(e2e_countcolour level.png 55 12 10 6 26 33 247)" -ge 40 ]; then
    level=yes
    break
  fi
  sleep 0.2
done
[ -n "$level" ] || e2e_fail "the text-built level is not drawn (sky $sky)"
if grep -q "^ERROR: " err.txt; then
  e2e_fail "message box shown: $(grep '^ERROR: ' err.txt)"
fi
e2e_alive err.txt
echo "textlevel e2e passed"
