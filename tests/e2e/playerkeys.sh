#!/usr/bin/env bash
# The keys of the controls help in the real window, held as a hand holds them, each step
# waiting on what the screen shows: right after Begin, S squats him (his shirt, seen from
# behind, sinks into a crouch) and he stands up when it is let go; then the mission letter
# under his feet and, walked to with the use key held, the Berettas and their magazine down
# the path: the pickup notices come up at the HUD's lower left.
source "$GAME_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/player.bash"

shirt="r>g+0.3&&b>g+0.25"
parchment="r>0.75&&g>0.68&&b>0.5&&b<0.8&&r>b+0.15"
sky="b>r+0.15"

# play_share FILE: the share of the view's middle that shows his shirt.
play_share() { e2e_fraction "$1" 300 150 200 400 "$shirt"; }

# play_waitshare NAME CMP LIMIT [TIMEOUT_S]: screenshots until the shirt's share is below
# (lt) or at least (ge) LIMIT.
play_waitshare() {
  local name=$1 cmp=$2 limit=$3 timeout=${4:-10} i got=0
  for ((i = 0; i < timeout * 4; i++)); do
    e2e_screenshot "$name.png"
    got=$(play_share "$name.png")
    if [ "$cmp" = lt ]; then
      awk -v v="$got" -v m="$limit" 'BEGIN { exit !(v < m) }' && return 0
    else
      e2e_atleast "$got" "$limit" && return 0
    fi
    e2e_alive err.txt
    sleep 0.25
  done
  e2e_fail "$name: his shirt fills $got of the view's middle, not $cmp $limit"
}

e2e_tmpdir
play_begin
sleep 1
e2e_screenshot standing.png
standing=$(play_share standing.png)

# S held: he crouches, his back bent towards the camera; let go, he stands up again.
xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
xdotool keydown s
play_waitshare squatting lt "$(awk -v s="$standing" 'BEGIN { print s * 0.7 }')"
sleep 0.25
xdotool keyup s
play_waitshare risen ge "$(awk -v s="$standing" 'BEGIN { print s * 0.9 }')"
play_noerrors

# The letter at his feet, read and closed.
play_use
play_waitfor reader 200 150 400 300 "$parchment" 0.5 15
e2e_click 460 575
play_waitfor afterreader 0 60 800 200 "$sky" 0.3 15
xdotool mousemove 400 300
sleep 1.5

# The Berettas ahead and their magazine further down the path: one walk down it with the use
# key held takes both, squatting for each. Their notices stand at the HUD's lower left while
# he stands there afterwards, and leave it after ten seconds, the view being the same.
xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
xdotool keydown Control_L keydown Up keydown Shift_L
sleep 6
xdotool keyup Up keyup Shift_L
sleep 2.5
xdotool keyup Control_L
e2e_screenshot notices.png
convert notices.png -crop 200x90+0+430 +repage notices.area.png
gone=
for ((i = 0; i < 80; i++)); do
  sleep 0.25
  e2e_screenshot expired.png
  convert expired.png -crop 200x90+0+430 +repage expired.area.png
  changed=$(compare -metric AE -fuzz 8% notices.area.png expired.area.png null: 2>&1 || true)
  e2e_atleast "${changed%% *}" 300 && gone=yes && break
  e2e_alive err.txt
done
[ -n "$gone" ] || e2e_fail "no pickup notice stood at the HUD's lower left (nothing left it in 20 s)"
play_noerrors
play_exit
echo "playerkeys e2e passed"
