# The real game loads its assets and shows the title menu: the logo over the night backdrop and
# the six rows, "Start Game" selected. Escape on the title ends the program, and so does a
# second click on the "Quit" row; both with exit status 0.
. "$(dirname "$0")/lib.sh"
need_probe

# A copy of the executable beside the build's data folder keeps settings, saves and screenshots
# out of the build folder.
cp "$GAME" "$WORK/plintor2"
ln -s "$(cd "$(dirname "$GAME")" && pwd)/Data" "$WORK/Data"

# start_game: runs the game, waits for its window and for the first title frame; sets PID, ID.
start_game() {
  LOG=$WORK/log-$1.txt
  ALSOFT_DRIVERS=null "$WORK/plintor2" >"$LOG" 2>"${LOG%.txt}-err.txt" &
  PID=$!
  ID=$(find_window "Plintor 2") || fail "no window titled 'Plintor 2'"
  wait_for_log "$LOG" "Load SFX   : 7" || fail "loading did not reach its last asset"
  # The first title frame exchanges scores once.
  wait_for_log "$LOG" "Sending Highscores" || fail "the title menu never ran"
}

# The night backdrop behind the rows is dark blue, not the loading screen's purple and maroon; it
# fades in over the first frames of the title.
backdrop_shows() {
  local r g b
  read -r r g b <<<"$(probe mean --region 600 0 200 100)"
  [ "$b" -gt "$r" ] && [ "$b" -gt 60 ]
}
# The selected row "Start Game" is written in pale blue beside its marker, 255 above the bottom
# (seven and a half rows of 34).
start_row_ink() { probe near --region 110 328 250 34 --near 200 220 255 30; }
title_ready() { backdrop_shows && title_shows && [ "$(start_row_ink)" -gt 150 ]; }

# --- Title screen, then Escape
start_game escape
shoot_until "$LIMIT" title title_ready
[ "$(probe size)" = "800 600" ] || fail "screenshot is not 800x600"
# Not a blank or flat frame: the backdrop, logo and text bring a few hundred colours.
colours=$(probe colours)
[ "$colours" -gt 100 ] || fail "only $colours colours on the title screen"
title_shows || fail "the logo's orange lettering is missing"
[ "$(start_row_ink)" -gt 150 ] || fail "the selected 'Start Game' row is missing: $(start_row_ink) pale blue pixels"
backdrop_shows || fail "backdrop colour $(probe mean --region 600 0 200 100) is not the night sky"
press_key "$ID" Escape
wait_for_exit "$PID"
[ "$STATUS" = 0 ] || fail "exit status $STATUS after Escape on the title"
grep -qx "Farewell happy gamer" "$LOG" || fail "no farewell after Escape"

# --- The Quit row by pointer: the first click selects it, the second activates it; the game
# takes a click between two of its updates, so the second waits for the first to be seen.
start_game quit
xdotool mousemove --window "$ID" 200 583
xdotool click 1
settle
xdotool click 1
wait_for_exit "$PID"
[ "$STATUS" = 0 ] || fail "exit status $STATUS after clicking Quit"
grep -qx "Farewell happy gamer" "$LOG" || fail "no farewell after Quit"
echo PASS
