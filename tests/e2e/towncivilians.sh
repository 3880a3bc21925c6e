#!/usr/bin/env bash
# The town as a player meets it: soon townsfolk in their bright colours come into
# view ahead and walk about while the hero stands; no box comes up. The town is played as
# the level Begin loads: this copy of the game folder holds it under the default level's name.
# The townsfolk come where chance takes them, drawn from the game's tick count: on the real
# clock about one start in ten brought nobody near for minutes. The game runs here on a clock
# of its frames (frameclock.c), the same ticks from the level's load on every run, so they
# come the same way each time.
source "$GAME_E2E_LIB"
e2e_tmpdir
e2e_frameclock
e2e_gamefolder "$E2E_TMP/game"
cd "$E2E_TMP/game" || e2e_fail "no game folder"
[ -f levels/Town/level.lbn ] || e2e_fail "no town in the game folder"
rm -rf levels/Tolvan2
mv levels/Town levels/Tolvan2
e2e_startgame out.txt err.txt
e2e_clickbegin
xdotool mousemove 400 300

# The kinds' clothes: yellow (r>0.5, g>0.45, b<0.2), cyan (r<0.2, g>0.45, b>0.5), red (r>0.5,
# g<0.15, b<0.15), green (r<0.2, g>0.45, b<0.2) and blue (r<0.2, g<0.2, b>0.5), none of them in
# the town itself. kindsmask IN OUT: white where a pixel of IN has one of them, by a threshold
# of each channel (-fx over the whole view takes a minute on a loaded machine, this a second).
kindsmask() {
  convert "$1" -alpha off -depth 16 -separate \
    \( -clone 0 -threshold 50% \) \( -clone 0 -negate -threshold 80% \) \
    \( -clone 1 -threshold 45% \) \( -clone 1 -negate -threshold 85% \) \( -clone 1 -negate -threshold 80% \) \
    \( -clone 2 -threshold 50% \) \( -clone 2 -negate -threshold 85% \) \( -clone 2 -negate -threshold 80% \) \
    \( -clone 3,5,10 -evaluate-sequence min \) \( -clone 4,5,8 -evaluate-sequence min \) \
    \( -clone 3,6,9 -evaluate-sequence min \) \( -clone 4,5,10 -evaluate-sequence min \) \
    \( -clone 4,7,8 -evaluate-sequence min \) \
    -delete 0-10 -evaluate-sequence max "$2"
}

# Each wait is by the game's frames, not by the real clock nor a count of tries: on a loaded
# machine a try takes a second or more, and the frames come slower. Within 150 s of the level's
# time (40 ms a frame) they have come.
seen=
share=
frames=0
while ((frames <= 3750)); do
  frames=$(e2e_frames)
  e2e_screenshot first.png
  kindsmask first.png first_mask.png
  share=$(convert first_mask.png -crop 800x560+0+40 +repage -format '%[fx:mean]' info:)
  if e2e_atleast "$share" 0.0003; then
    seen=yes
    break
  fi
  e2e_alive err.txt
done
[ -n "$seen" ] || e2e_fail "no townsfolk came near within 3750 frames (share $share)"

# They walk: their colours stand elsewhere a second and a half of the level's time later, while
# the hero keeps still.
e2e_waitframes $(($(e2e_frames) + 38))
e2e_screenshot second.png
kindsmask second.png second_mask.png
moved=$(compare -metric AE first_mask.png second_mask.png null: 2>&1 || true)
moved=${moved%% *}
e2e_atleast "$moved" 10 || e2e_fail "the townsfolk do not move ($moved pixels changed)"

e2e_alive err.txt
if grep -q "^ERROR: " err.txt; then
  e2e_fail "message box shown: $(grep '^ERROR: ' err.txt)"
fi
echo "towncivilians e2e passed"
