# The real game loads its assets and shows the title menu: the logo over the night backdrop and
# the six rows, "Start Game" selected. Escape on the title ends the program, and so does a
# second click on the "Quit" row; both with exit status 0.
. "$(dirname "$0")/lib.sh"
need_probe

# A copy of the executable beside the build's data folder keeps settings, saves and screenshots
# out of the build folder.
cp "$GAME" "$WORK/plintor2"
ln -s "$(cd "$(dirname "$GAME")" && pwd)/Data" "$WORK/Data"

# start_game: runs the game, waits for its window and for the first title frame; sets PID, WIN.
start_game() {
  LOG=$WORK/log-$1.txt
  ALSOFT_DRIVERS=null "$WORK/plintor2" >"$LOG" 2>"${LOG%.txt}-err.txt" &
  PID=$!
  WIN=$(find_window "Plintor 2") || fail "no window titled 'Plintor 2'"
  wait_for_log "$LOG" "Load SFX   : 7" 20 || fail "loading did not reach its last asset"
  # The first title frame exchanges scores once.
  wait_for_log "$LOG" "Sending Highscores" 20 || fail "the title menu never ran"
  # Time for the backdrop colour to fade in.
  sleep 0.5
}

# --- Title screen, then Escape
start_game escape
press_key "$WIN" F10
wait_for_log "$LOG" "Saving Image - " 5 || fail "no screenshot logged"
shot=$(grep -o "Saving Image - [0-9]*x[0-9]*  to .*\.png" "$LOG" | head -n 1 | sed 's/.*  to //')
# The log line comes before the picture is written out.
for _ in $(seq 50); do [ -s "$shot" ] && break; sleep 0.1; done
[ -s "$shot" ] || fail "screenshot '$shot' not found"
press_key "$WIN" Escape
wait_for_exit "$PID"
[ "$STATUS" = 0 ] || fail "exit status $STATUS after Escape on the title"
grep -qx "Farewell happy gamer" "$LOG" || fail "no farewell after Escape"

SHOT=$shot
[ "$(probe size)" = "800 600" ] || fail "screenshot is not 800x600"
# Not a blank or flat frame: the backdrop, logo and text bring a few hundred colours.
colours=$(probe colours)
[ "$colours" -gt 100 ] || fail "only $colours colours on the title screen"
title_shows || fail "the logo's orange lettering is missing"
# The selected row "Start Game" is written in pale blue beside its marker, 221 above the bottom
# (six and a half rows of 34).
row=$(probe near --region 110 362 250 34 --near 200 220 255 30)
[ "$row" -gt 150 ] || fail "the selected 'Start Game' row is missing: $row pale blue pixels"
# The night backdrop behind the rows is dark blue, not the loading screen's purple and maroon.
read -r r g b <<<"$(probe mean --region 600 0 200 100)"
[ "$b" -gt "$r" ] && [ "$b" -gt 60 ] || fail "backdrop colour $r $g $b is not the night sky"

# --- The Quit row by pointer: the first click selects it, the second activates it
start_game quit
xdotool mousemove --window "$WIN" 200 583
for _ in 1 2; do
  xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; sleep 0.3
done
wait_for_exit "$PID"
[ "$STATUS" = 0 ] || fail "exit status $STATUS after clicking Quit"
grep -qx "Farewell happy gamer" "$LOG" || fail "no farewell after Quit"
echo PASS
