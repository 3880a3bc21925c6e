#!/usr/bin/env bash
# The SDL backend on a real X server: full-screen window with the GL extensions the
# game needs, a drawn colour on screen, keys (a click and a tap both over between two
# frames still read as held for one frame), a message box closed with Return, a wave
# played to its end on the sound device opened after all that; then, where the sound
# library cannot be loaded, the same wave played silently.
source "$GAME_E2E_LIB"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

probe="$GAME_BIN_DIR/platform_probe"
[ -x "$probe" ] || e2e_fail "missing $probe"
e2e_tmpdir
cd "$E2E_TMP"
e2e_start out.txt err.txt "$probe"

e2e_waitline out.txt "PROBE drawn ok"
window=$(e2e_waitwindow "Ombrel_Saga probe")
e2e_screenshot shot.png
e2e_expectpixel shot.png 400 300 51 153 102
e2e_expectpixel shot.png 0 0 51 153 102
e2e_expectpixel shot.png 799 599 51 153 102
e2e_holdkey "$window" space
e2e_waitline out.txt "PROBE space "
e2e_releasekey space
# A click and a tap while the probe takes no events; the file tells it they are done.
e2e_waitline out.txt "PROBE tap ready"
xdotool click 1
e2e_sendkey "$window" space
: >tapped

e2e_waitline err.txt 'PROBE: Close me,\nplease.'
e2e_closebox PROBE
e2e_waitline out.txt "PROBE destroyed"
e2e_waitexit 30

if grep -q FAILED out.txt; then
  cat out.txt >&2
  e2e_fail "probe reported failures"
fi
for check in cursorsloaded drawable fullscreen depth GL_ARB_multitexture GL_ARB_texture_env_combine \
  GL_EXT_compiled_vertex_array GL_EXT_fog_coord entrypoints space spaceup tap tapover warp showcursor boxclosed \
  volume mixerdeferred mixerloaded devicevolume play soundfinished missingwave; do
  grep -qx "PROBE $check ok" out.txt || e2e_fail "probe did not report $check"
done
[ "$E2E_RC" = 0 ] || e2e_fail "probe exit code $E2E_RC"

# A library of the mixer's name that cannot be loaded, found before the installed one.
mkdir nomixer
: >nomixer/libSDL2_mixer-2.0.so.0
LD_LIBRARY_PATH="$E2E_TMP/nomixer${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$probe" nomixer >silent.txt 2>&1 ||
  { cat silent.txt >&2; e2e_fail "the probe without the sound library failed"; }
for check in volume mixerdeferred mixerloaded nocapabilities play soundfinished silentmissingwave; do
  grep -qx "PROBE $check ok" silent.txt || e2e_fail "probe without the sound library did not report $check"
done
# A box with no display to show it on: one line on standard error, and the program goes on.
env -u DISPLAY -u WAYLAND_DISPLAY "$probe" noscreen >noscreen.txt 2>&1 ||
  { cat noscreen.txt >&2; e2e_fail "the probe's box without a display took it down"; }
grep -qF 'PROBE: Nowhere to show me.' noscreen.txt || e2e_fail "no line for the box without a display"
grep -qx "PROBE noscreenbox ok" noscreen.txt || e2e_fail "the probe did not go on after the box without a display"
grep -qx "PROBE noscreenwindow ok" noscreen.txt || e2e_fail "the probe opened a window without a display"
# The game without a display: one line says why, and it ends without a crash.
e2e_gamefolder "$E2E_TMP/game"
(cd "$E2E_TMP/game" && env -u DISPLAY -u WAYLAND_DISPLAY "$GAME_BIN_DIR/ombrel_saga" >out.txt 2>err.txt) && rc=0 || rc=$?
[ "$rc" = 1 ] || e2e_fail "the game without a display ended with $rc: $(cat "$E2E_TMP/game/err.txt")"
grep -qx "ERROR: No display to open the game window on" "$E2E_TMP/game/err.txt" ||
  e2e_fail "no line for the game without a display: $(cat "$E2E_TMP/game/err.txt")"
echo "platform e2e passed"
