#!/usr/bin/env bash
# The town as a player meets it: within 20 s townsfolk in their bright colours come into
# view ahead and walk about while the hero stands; no box comes up. The town is played as
# the level Begin loads: this copy of the game folder holds it under the default level's name.
source "$GAME_E2E_LIB"
e2e_tmpdir
e2e_gamefolder "$E2E_TMP/game"
cd "$E2E_TMP/game" || e2e_fail "no game folder"
[ -f levels/Town/level.lbn ] || e2e_fail "no town in the game folder"
rm -rf levels/Tolvan2
mv levels/Town levels/Tolvan2
e2e_startgame out.txt err.txt
e2e_clickbegin
xdotool mousemove 400 300

# The kinds' clothes: yellow, cyan, red, green and blue, none of them in the town itself.
kinds="(r>0.5&&g>0.45&&b<0.2)||(r<0.2&&g>0.45&&b>0.5)||(r>0.5&&g<0.15&&b<0.15)||(r<0.2&&g>0.45&&b<0.2)||(r<0.2&&g<0.2&&b>0.5)"
seen=
for ((i = 0; i < 100; i++)); do
  e2e_screenshot first.png
  share=$(e2e_fraction first.png 0 40 800 560 "$kinds")
  if e2e_atleast "$share" 0.0003; then
    seen=yes
    break
  fi
  sleep 0.2
done
[ -n "$seen" ] || e2e_fail "no townsfolk in view within 20 s (share $share)"

# They walk: their colours stand elsewhere a second later, while the hero keeps still.
sleep 1.5
e2e_screenshot second.png
convert first.png -alpha off -fx "($kinds)?1:0" first_mask.png
convert second.png -alpha off -fx "($kinds)?1:0" second_mask.png
moved=$(compare -metric AE first_mask.png second_mask.png null: 2>&1 || true)
moved=${moved%% *}
e2e_atleast "$moved" 10 || e2e_fail "the townsfolk do not move ($moved pixels changed)"

e2e_alive err.txt
if grep -q "^ERROR: " err.txt; then
  e2e_fail "message box shown: $(grep '^ERROR: ' err.txt)"
fi
echo "towncivilians e2e passed"
