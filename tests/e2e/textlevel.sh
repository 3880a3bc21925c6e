#!/usr/bin/env bash
# A level made from its authoring text: buildlevel turns the sample folder's text of Tolvan2
# into its level.lbn, and Begin then shows that level from the hero's camera (sky above,
# the gauges in the corner) with no message box. A model path that is no file is refused.
source "$GAME_E2E_LIB"
e2e_tmpdir
e2e_gamefolder "$E2E_TMP/game"
cd "$E2E_TMP/game" || e2e_fail "no game folder"

before=$(md5sum levels/Tolvan2/level.lbn)
"$GAME_BIN_DIR/buildlevel" Tolvan2 >build.txt 2>&1 || e2e_fail "buildlevel refused the sample text: $(cat build.txt)"
grep -q "wrote levels/Tolvan2/level.lbn" build.txt || e2e_fail "buildlevel said: $(cat build.txt)"
[ "$(md5sum levels/Tolvan2/level.lbn)" != "$before" ] || e2e_fail "level.lbn was not rewritten"

# A model path that is no file to read, a device or a named pipe: the build says which and
# why without waiting on it, exits 1 and leaves the level file as it was.
built=$(md5sum levels/Tolvan2/level.lbn)
cp levels/Tolvan2/cfg.txt cfg.orig
mkfifo pipe.txt
for target in /dev/zero pipe.txt; do
  sed "s#levels/Tolvan2/models/0_grass.txt#$target#" cfg.orig >levels/Tolvan2/cfg.txt
  status=0
  timeout 60 "$GAME_BIN_DIR/buildlevel" Tolvan2 >refused.txt 2>&1 || status=$?
  [ "$status" = 1 ] || e2e_fail "buildlevel with $target as a model exited $status: $(cat refused.txt)"
  grep -qF "Cannot read \"$target\": not a regular file" refused.txt || e2e_fail "no reason for $target: $(cat refused.txt)"
  [ "$(md5sum levels/Tolvan2/level.lbn)" = "$built" ] || e2e_fail "a refused build changed level.lbn"
  ls levels/Tolvan2 | grep -q '\.tmp$' && e2e_fail "a refused build left a temporary file"
done
cp cfg.orig levels/Tolvan2/cfg.txt
rm -f pipe.txt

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
