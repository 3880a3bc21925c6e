#!/usr/bin/env bash
# The Options panel shows the controls help; raising the volume and pressing OK rewrites
# the volume in "gamcfg.cfg" and nothing else.
source "$GAME_E2E_LIB"
e2e_tmpdir
e2e_gamefolder "$E2E_TMP/game"
cd "$E2E_TMP/game"
e2e_startgame out.txt err.txt
for ((i = 0; i < 600; i++)); do [ -f gamcfg.cfg ] && break; sleep 0.1; done
before=$(od -An -v -tx1 gamcfg.cfg | tr -s ' \n' ' ')
[ "$before" = " 20 03 00 00 58 02 00 00 32 00 00 00 32 00 00 00 " ] || e2e_fail "gamcfg.cfg holds$before"
e2e_waitinstalled

# The numbered control lines are drawn in green over the panel. A slow frame can miss a
# click, so the Options button is pressed again until the panel shows.
green=0
for ((try = 0; try < 4 && green <= 1000; try++)); do
  e2e_rest 2
  e2e_click 400 215
  for ((i = 0; i < 20; i++)); do
    e2e_rest 0.3
    e2e_screenshot options.png
    green=$(e2e_countcolour options.png 170 190 600 300 0 255 0)
    [ "$green" -gt 1000 ] && break
  done
done
[ "$green" -gt 1000 ] || e2e_fail "no controls lines on the Options panel ($green green pixels)"

# Volume up once the panel has slid fully open (the arrows act only then), held a little
# longer than a click; then OK, pressed again while the file stays as it was.
e2e_rest 2
xdotool mousemove 520 88
sleep 0.2
xdotool mousedown 1
sleep 0.6
xdotool mouseup 1
sleep 0.5
after=$before
for try in 1 2 3; do
  [ "$after" != "$before" ] && break
  e2e_click 100 525
  # OK rewrites the file; a slow frame may take a moment to get there.
  for ((i = 0; i < 25; i++)); do
    after=$(od -An -v -tx1 gamcfg.cfg | tr -s ' \n' ' ')
    [ "$after" != "$before" ] && break
    sleep 0.2
  done
done
# The arrow steps while it is held, so the new volume is above 50 by a few steps.
read -r -a b <<<"$after"
[ "${#b[@]}" = 16 ] || e2e_fail "gamcfg.cfg is not 16 bytes:$after"
[ "${b[*]:0:12}" = "20 03 00 00 58 02 00 00 32 00 00 00" ] || e2e_fail "OK changed more than the volume:$after"
volume=$((16#${b[12]}))
[ "$volume" -gt 50 ] && [ "$volume" -le 100 ] && [ "${b[*]:13:3}" = "00 00 00" ] ||
  e2e_fail "volume not raised:$after"

e2e_rest 1.5
e2e_click 400 285
sleep 1.5
e2e_click 100 525
e2e_waitexit 30
[ "$E2E_RC" = 0 ] || e2e_fail "exit code $E2E_RC: $(cat err.txt)"
echo "options e2e passed"
