#!/usr/bin/env bash
# The default configuration (800x600) on a screen that offers only 1024x768: the game
# says "Display Mode Not Compatible", runs no frame and ends with 0 once the box is closed.
source "$GAME_E2E_LIB"
e2e_tmpdir
e2e_gamefolder "$E2E_TMP/game"
cd "$E2E_TMP/game"

e2e_ownscreen 1024x768

e2e_start out.txt err.txt "$GAME_BIN_DIR/ombrel_saga"
e2e_waitline err.txt "ERROR: Display Mode Not Compatible"
# Frames write their rate into the title; the window still has its own.
e2e_waitwindow Ombrel_Saga >/dev/null
# The box comes up on the game's own screen while other tests load the machine: give it time.
e2e_closebox ERROR 60
e2e_waitexit 30
[ "$E2E_RC" = 0 ] || e2e_fail "exit code $E2E_RC: $(cat err.txt)"
[ "$(grep -c '^ERROR: ' err.txt)" = 1 ] || e2e_fail "other errors: $(cat err.txt)"
[ -f gamcfg.cfg ] || e2e_fail "gamcfg.cfg not created"
echo "display mode e2e passed"
