#!/usr/bin/env bash
# "gamcfg.cfg" asking for 1024x768 starts a 1024x768 window (on its own screen of that size).
source "$GAME_E2E_LIB"
e2e_tmpdir
e2e_gamefolder "$E2E_TMP/game"
cd "$E2E_TMP/game"
printf '\x00\x04\x00\x00\x00\x03\x00\x00\x32\x00\x00\x00\x32\x00\x00\x00' >gamcfg.cfg

e2e_ownscreen 1024x768

e2e_startgame out.txt err.txt
info=$(xwininfo -id "$E2E_WINDOW")
grep -q "Width: 1024$" <<<"$info" || e2e_fail "window is not 1024 wide: $info"
grep -q "Height: 768$" <<<"$info" || e2e_fail "window is not 768 high: $info"
sleep 2
e2e_alive err.txt
kill -TERM "$E2E_PID"
e2e_waitexit 30
[ "$E2E_RC" = 0 ] || e2e_fail "exit code $E2E_RC: $(cat err.txt)"
echo "resolution e2e passed"
