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

# play_walk SECONDS / play_run SECONDS: forward at a walk (Up with Shift) or a run (Up).
play_walk() { play_hold "$1" Up Shift_L; }
play_run() { play_hold "$1" Up; }

# play_turn left|right SECONDS: turns on the spot (1.2 s: a quarter turn, which he finishes
# after the key is let go).
play_turn() {
  case $1 in
    left) play_hold "$2" Left ;;
    right) play_hold "$2" Right ;;
    *) e2e_fail "no turn '$1'" ;;
  esac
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

# play_aimandfire SECONDS: the right button aims, a left click fires, both let go.
play_aimandfire() {
  xdotool mousemove 400 300
  xdotool mousedown 3
  sleep "$1"
  xdotool mousedown 1
  sleep 0.25
  xdotool mouseup 1
  sleep 0.5
  xdotool mouseup 3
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

# play_skyline FILE X: the first row below the gauges, going down column X of the
# screenshot FILE, that is not sky: where the far walls meet the sky. The camera follows
# the hero's height, so the line drops while he is in the air.
play_skyline() {
  convert "$1" -crop "1x540+$2+60" +repage -depth 8 txt:- | sed -n '2,$p' |
    sed 's/^[0-9]*,\([0-9]*\): (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4/' |
    awk '!found && !($4 > $2 + 38) { found = $1 + 60 } END { print found ? found : 600 }'
}

# play_changed BEFORE AFTER MINPIXELS: fails unless that many pixels differ between the
# screenshots BEFORE.png and AFTER.png.
play_changed() {
  local changed
  changed=$(compare -metric AE -fuzz 8% "$1.png" "$2.png" null: 2>&1 || true)
  changed=${changed%% *}
  e2e_atleast "$changed" "$3" || e2e_fail "the view did not change from $1 to $2 ($changed pixels)"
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
