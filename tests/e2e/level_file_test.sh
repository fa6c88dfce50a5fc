# A level file as files are found in the wild, named on the command line: Windows line ends,
# prose before the first level, "Title:" and "Author:" after each level, rows of '-' floor. The
# game names both levels, proves the second (far beyond 27 pushes), and plays it: show me (H held)
# plays its solution through the game's own inputs, undo takes pushes back, and show me plays it
# to the end.
. "$(dirname "$0")/lib.sh"

link_game_into_work

printf '%s\r\n' \
  "Two levels for Plintor 2, written by hand." \
  "Copyright (c) the Plintor 2 developers; MIT licence." \
  "" \
  "--######" \
  "--#@\$.##" \
  "### \$.##" \
  "#---\$.##" \
  "#-#-\$.##" \
  "#    ###" \
  "########" \
  "Title: Alpha" \
  "Author: Tester" \
  "" \
  "#########################" \
  "#                       #" \
  "#@\$                     #" \
  "#                       #" \
  "#####################   #" \
  "#                       #" \
  "#                       #" \
  "#                       #" \
  "#   #####################" \
  "#                       #" \
  "# .                     #" \
  "#                       #" \
  "#########################" \
  "#####*####*####*#########" \
  "#########################" \
  "Title: The Long Way" \
  "Author: Tester" >"$WORK/wild.txt"

LOG=$WORK/log.txt
ALSOFT_DRIVERS=null "$WORK/plintor2" "$WORK/wild.txt" >"$LOG" 2>"${LOG%.txt}-err.txt" &
PID=$!
wait_for_log "$LOG" "Opened Window" || fail "no window opened with a level file"
ID=$(find_window "Plintor 2") || fail "no window titled 'Plintor 2'"
wait_for_log "$LOG" "Level file $WORK/wild.txt: 2 levels" || fail "the file was not read as two levels"
wait_for_log "$LOG" "File level 1: Alpha" || fail "level 1 does not take its Title: name"
wait_for_log "$LOG" "File level 2: The Long Way" || fail "level 2 does not take its Title: name"
wait_for_log "$LOG" "Loading took" || fail "loading never ended"

# Enter on the second level plays it once it is proven; until then Enter does nothing.
press_key "$ID" Down
for _ in $(seq 1 100); do
  grep -q "Playing file level 2" "$LOG" && break
  press_key "$ID" Return
  sleep 0.5
done
line=$(grep -o "Playing file level 2, least [0-9]* pushes" "$LOG") || fail "the long level was never proven and played"
LEAST=$(echo "$line" | awk '{ print $(NF - 1) }')
[ "$LEAST" -gt 27 ] || fail "the long level needs $LEAST pushes, expected more than 27"

# Show me until thirty pushes are made, then three undos (the first press also stops it).
pushes() { grep -c '> Push ' "$LOG"; }
focus "$ID"
xdotool keydown h
end=$((SECONDS + 240))
until [ "$(pushes)" -ge 30 ]; do
  [ "$SECONDS" -lt "$end" ] || { xdotool keyup h; fail "show me made only $(pushes) pushes"; }
  sleep 0.2
done
xdotool keyup h
UNDOS=$(log_count Undo)
for _ in 1 2 3; do press_key "$ID" z; sleep 0.3; done
wait_for_count Undo $((UNDOS + 2)) || fail "undo did not take pushes back after show me"

# Show me again, to the end: the stage is solved.
focus "$ID"
xdotool keydown h
wait_for_log "$LOG" "Stage 4 of level -1 solved" 300 || { xdotool keyup h; fail "show me did not solve the long level"; }
xdotool keyup h
quit_with_f4 "$ID" "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"
echo "PASS: least $LEAST, $(pushes) pushes made, $(log_count Undo) undone"
