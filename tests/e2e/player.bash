# What a player does with the keyboard and mouse, one helper per action, for the scripts
# that play a level: source after "$GAME_E2E_LIB", once the game runs (E2E_WINDOW set).
# Keys are held as long as a player holds them; the game reads them once a frame.

# play_hold SECONDS KEY...: presses the keys together, holds them, lets them go.
play_hold() {
  local seconds=$1 key
  shift
  xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
  for key in "$@"; do xdotool keydown "$key"; done
  sleep "$seconds"
  for key in "$@"; do xdotool keyup "$key"; done
}

# play_turn left|right SECONDS: turns on the spot (1.2 s: a quarter turn, which he finishes
# after the key is let go).
play_turn() {
  case $1 in
    left) play_hold "$2" Left ;;
    right) play_hold "$2" Right ;;
    *) e2e_fail "no turn '$1'" ;;
  esac
}

# play_mouseturn left|right: a quarter turn by the mouse, which turns him whatever he does on
# his feet: four moves of 100 pixels from the middle (the view's whole width is half a turn),
# each waited for until the game has put the cursor back in the middle, so that every move is
# taken in a frame of its own however slow the frames come. (Taps of Left or Right turn him too,
# but a frame late in seeing a tap let go turns him twice.)
play_mouseturn() {
  local step k i x=
  case $1 in
    left) step=-100 ;;
    right) step=100 ;;
    *) e2e_fail "no turn '$1'" ;;
  esac
  for ((k = 0; k < 4; k++)); do
    xdotool mousemove $((400 + step)) 300
    for ((i = 0; i < 100; i++)); do
      x=$(xdotool getmouselocation --shell | sed -n 's/^X=//p')
      [ "$x" = 400 ] && break
      e2e_alive err.txt
      sleep 0.1
    done
    ((i < 100)) || e2e_fail "the game did not take the mouse's turn (cursor at x $x)"
  done
}

# play_jump: a jump on the spot; play_runjump SECONDS: a run of that long, then a jump
# from it with Up still held.
play_jump() { play_hold 0.3 space; }
play_runjump() {
  xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
  xdotool keydown Up
  sleep "$1"
  xdotool keydown space
  sleep 0.3
  xdotool keyup space
  sleep 0.5
  xdotool keyup Up
}

# play_use [SECONDS]: the use key, held while he squats for what lies at his feet.
play_use() { play_hold "${1:-1.5}" Control_L; }

# play_walkandtake SECONDS: walks with the use key held for that long, then lets go of the
# arrows (he squats for what lies at his feet) and keeps the use key down while he takes it.
play_walkandtake() {
  xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
  xdotool keydown Control_L keydown Up keydown Shift_L
  sleep "$1"
  xdotool keyup Up keyup Shift_L
  sleep 2
  xdotool keyup Control_L
}

# play_waitmoved FROM TO PIXELS: screenshots (TO.png) until at least that many pixels of the view
# differ from FROM.png: with keys held, he has gone as far as that however slowly the frames
# come. Fails after 20 s.
play_waitmoved() {
  local i changed=0
  for ((i = 0; i < 80; i++)); do
    e2e_screenshot "$2.png"
    changed=$(play_difference "$1.png" "$2.png")
    e2e_atleast "$changed" "$3" && return 0
    e2e_alive err.txt
    sleep 0.25
  done
  e2e_fail "the view did not change from $1 to $2 ($changed pixels)"
}

# play_difference BEFORE AFTER: how many pixels differ between the two images.
play_difference() {
  local changed
  changed=$(compare -metric AE -fuzz 8% "$1" "$2" null: 2>&1 || true)
  echo "${changed%% *}"
}

# The weapon in hand, all by the mouse at the middle of the view: play_draw draws the current
# weapon (left click), play_aim raises it to the aim (left click; a click held on into the aim
# fires a first round), play_fire fires it (left click), play_lower lets go of the aim and
# play_holster puts it away (right click each). Each waits for the arms' motion to end.
play_draw() { e2e_click 400 300; sleep 1.5; }
play_aim() { e2e_click 400 300; sleep 1.5; }
play_fire() { e2e_click 400 300; sleep 1; }
play_lower() { play_rightclick; sleep 1.5; }
play_holster() { play_rightclick; sleep 1.5; }
play_rightclick() {
  xdotool mousemove 400 300
  sleep 0.2
  xdotool mousedown 3
  sleep 0.25
  xdotool mouseup 3
}

# play_nudgeaim PIXELS: the mouse turns the aim that far to his right (or left, negative).
play_nudgeaim() {
  xdotool mousemove $((400 + $1)) 300
  sleep 0.5
  xdotool mousemove 400 300
  sleep 0.8
}

# play_aimandfire: the drawn weapon raised to the aim, the aim nudged a little to his right (away
# from where the raise may have fired) and a round fired at what he faces; screenshots just
# before and after the shot as aimed.png and shot.png. The screen is watched for the hole a
# while; a click a slow frame took while the arms were still rising fires nothing, so the
# trigger is pulled again then, as a player would.
play_aimandfire() {
  play_aim
  play_nudgeaim -30
  play_screen aimed
  local try i
  for ((try = 0; try < 3; try++)); do
    play_fire
    for ((i = 0; i < 20; i++)); do
      play_screen shot
      play_holeshows aimed shot && return 0
      e2e_alive err.txt
      sleep 0.25
    done
  done
}

# play_holeshows BEFORE AFTER: true when a dark patch lies under the crosshair in the screenshot
# AFTER.png that was not there in BEFORE.png: a bullet hole, a few pixels across at a wall's
# distance, around the crosshair's centre dot. play_hole fails unless one does.
play_holeshows() {
  local dark="r+g+b<0.6"
  hole_before=$(e2e_fraction "$1.png" 394 294 12 12 "$dark")
  hole_after=$(e2e_fraction "$2.png" 394 294 12 12 "$dark")
  awk -v a="$hole_after" -v b="$hole_before" 'BEGIN { exit !(a >= b + 0.04) }'
}
play_hole() {
  play_holeshows "$1" "$2" ||
    e2e_fail "no dark hole under the crosshair (dark share $hole_before in $1, $hole_after in $2)"
}

# play_heard: fails unless a sound was played: SDL's disk audio driver (SDL_AUDIODRIVER=disk,
# SDL_DISKAUDIOFILE set before the game started) wrote samples that are not silence.
play_heard() {
  local loud
  [ -s "$SDL_DISKAUDIOFILE" ] || e2e_fail "no sound was played (no disk audio output)"
  loud=$(od -An -v -tu1 "$SDL_DISKAUDIOFILE" | tr -s ' ' '\n' | awk '$1 != "" && $1 != 0 { n++ } END { print n + 0 }')
  e2e_atleast "$loud" 1000 || e2e_fail "the shot was silent ($loud non-zero bytes)"
}

# play_screen NAME: a screenshot of the game now, as NAME.png.
play_screen() { e2e_screenshot "$1.png"; }

# play_waitfor NAME X Y W H EXPR SHARE [TIMEOUT_S]: takes screenshots (NAME.png) until at
# least SHARE of the area's pixels meet the colour expression; fails after the timeout.
play_waitfor() {
  local name=$1 x=$2 y=$3 w=$4 h=$5 expr=$6 share=$7 timeout=${8:-20} i got=0
  for ((i = 0; i < timeout * 4; i++)); do
    e2e_screenshot "$name.png"
    got=$(e2e_fraction "$name.png" "$x" "$y" "$w" "$h" "$expr")
    e2e_atleast "$got" "$share" && return 0
    e2e_alive err.txt
    sleep 0.25
  done
  e2e_fail "$name: only $got of the area ($x,$y ${w}x$h) shows '$expr' after ${timeout}s"
}

# play_skyline FILE X: the first row below the gauges, the valuables' count and the items'
# line under it (down to row 90 with its rim), going down column X of the screenshot FILE,
# that is not sky: where the far walls meet the sky. The camera follows the hero's height, so the line drops while
# he is in the air.
play_skyline() {
  convert "$1" -crop "1x505+$2+95" +repage -depth 8 txt:- | sed -n '2,$p' |
    sed 's/^[0-9]*,\([0-9]*\): (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4/' |
    awk '!found && !($4 > $2 + 38) { found = $1 + 95 } END { print found ? found : 600 }'
}

# play_changed BEFORE AFTER MINPIXELS [X Y W H]: fails unless that many pixels differ between
# the screenshots BEFORE.png and AFTER.png, in the whole view or in the area given.
play_changed() {
  local changed before="$1.png" after="$2.png"
  if [ $# -ge 7 ]; then
    before="$1.area.png" after="$2.area.png"
    convert "$1.png" -crop "${6}x${7}+${4}+${5}" +repage "$before"
    convert "$2.png" -crop "${6}x${7}+${4}+${5}" +repage "$after"
  fi
  changed=$(play_difference "$before" "$after")
  e2e_atleast "$changed" "$3" || e2e_fail "the view did not change from $1 to $2 ($changed pixels${4:+ at $4,$5 ${6}x$7})"
}

# play_noerrors: no message box came up and nothing wrote an ERROR line.
play_noerrors() {
  e2e_alive err.txt
  if grep -q "ERROR" err.txt; then
    e2e_fail "error on standard error: $(grep 'ERROR' err.txt)"
  fi
}

# play_exit: Esc opens the in-game menu, Exit? and OK end the game, which must end with 0.
play_exit() {
  play_hold 0.3 Escape
  e2e_rest 2
  e2e_click 400 355
  sleep 1.5
  e2e_click 100 525
  e2e_waitexit 30
  [ "$E2E_RC" = 0 ] || e2e_fail "exit code $E2E_RC: $(cat err.txt)"
}

# play_begin: a fresh sample game folder, the game started in it and Begin clicked once every
# level's grid is baked (the menus take no clicks while the installation runs, which a loaded
# machine draws out); returns when the level's sky is up and the hero stands in the middle of
# the view (start.png).
play_begin() {
  e2e_begin
  xdotool mousemove 400 300
  play_waitfor level 0 60 800 200 "b>r+0.15" 0.3 30
  e2e_waithero start.png
}

# play_shows FILE X Y W H EXPR SHARE: true when at least SHARE of the area's pixels in the
# screenshot FILE meet the colour expression.
play_shows() {
  e2e_atleast "$(e2e_fraction "$1" "$2" "$3" "$4" "$5" "$6")" "$7"
}

# play_runto NAME CHECK [ARGS...]: runs forward (Up held), taking screenshots (NAME.png) until
# one that is no longer the view he ran from passes the command CHECK NAME.png ARGS..., and the
# view then rests with Up still held: a wall has stopped him. Lets go of Up and waits for the
# view to rest again. Fails when no such view comes within 20 s.
play_runto() {
  local name=$1 i changed
  shift
  e2e_screenshot "$name.png"
  convert "$name.png" -crop 400x450+200+100 +repage "$name.from.png"
  xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
  xdotool keydown Up
  for ((i = 0; i < 80; i++)); do
    e2e_screenshot "$name.png"
    if "$1" "$name.png" "${@:2}"; then
      convert "$name.png" -crop 400x450+200+100 +repage "$name.area.png"
      changed=$(compare -metric AE -fuzz 8% "$name.from.png" "$name.area.png" null: 2>&1 || true)
      e2e_atleast "${changed%% *}" 2000 && break
    fi
    e2e_alive err.txt
    sleep 0.25
  done
  if ((i == 80)); then
    xdotool keyup Up
    e2e_fail "$name: the run never showed $* within 20s"
  fi
  play_waitstill "$name"
  xdotool keyup Up
  play_waitstill "$name"
}

# play_waitstill NAME [TIMEOUT_S]: screenshots (NAME.png) until two in a row, a quarter second
# apart, are all but the same around him in the middle of the view: he stands and the camera has
# come to rest. A brazier's flame and smoke in view change some 400-700 pixels from shot to shot
# on their own; the least turn or step of the view changes well over 10000 (half a degree of
# roll on this area: 15000), so up to 1500 changed pixels is a view at rest.
play_waitstill() {
  local name=$1 timeout=${2:-20} i changed=
  e2e_screenshot "$name.png"
  for ((i = 0; i < timeout * 4; i++)); do
    sleep 0.25
    convert "$name.png" -crop 400x450+200+100 +repage "$name.before.png"
    e2e_screenshot "$name.png"
    convert "$name.png" -crop 400x450+200+100 +repage "$name.area.png"
    changed=$(compare -metric AE -fuzz 8% "$name.before.png" "$name.area.png" null: 2>&1 || true)
    changed=${changed%% *}
    e2e_atleast 1500 "$changed" && return 0
    e2e_alive err.txt
  done
  e2e_fail "$name: the view still moves after ${timeout}s ($changed pixels changed)"
}
