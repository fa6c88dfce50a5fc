# Hard stops and a second copy, on an X server of the test's own (killed under the game): a stage
# solved, then the window left for another and the game killed 10 s later, is in the save file
# itself; a stage solved and then the X server killed is saved before the game ends through its
# normal exit; and a second copy started on the same folder says it saves nothing and, quitting
# last, leaves the first copy's newer progress in place. No temporary is left after any of them.
. "$(dirname "$0")/lib.sh"

link_game_into_work
make_solve_profile "$WORK/base"
SAVE=$WORK/Save_576_Plintor_2.sav

# own_x_server: starts an Xvfb of this test's own in XPID and points DISPLAY at it.
own_x_server() {
  : >"$WORK/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
  XPID=$!
  local end=$((SECONDS + 10))
  until [ -s "$WORK/display" ]; do
    [ "$SECONDS" -lt "$end" ] || fail "the test's own X server did not start"
    sleep "$POLL"
  done
  export DISPLAY=":$(head -n 1 "$WORK/display")"
}
trap '[ -n "$PID" ] && kill -9 "$PID" 2>/dev/null; [ -n "${XPID:-}" ] && kill "$XPID" 2>/dev/null; rm -rf "$WORK"' EXIT
own_x_server

fresh_profile() {
  rm -f "$WORK"/*.sav "$WORK"/*.sav.*
  cp "$WORK/base"/*.sav "$WORK/"
}
no_temporaries() { ! ls "$WORK"/*.tmp >/dev/null 2>&1 || fail "temporaries left ($1): $(ls "$WORK"/*.tmp)"; }

# ===== Unfocused: the save goes on at the slow pace, and is whole 10 s later.
fresh_profile
start_at_title
solve_stage_one
# The root window (the only one at depth 0) takes the focus: no other window is needed.
ROOT=$(xdotool search --maxdepth 0 --name "" 2>/dev/null | head -n 1)
xdotool windowfocus "$ROOT"
wait_for_log "$LOG" "> Focus lost" || fail "the window never lost its focus"
sleep 10
kill -9 "$PID"
wait "$PID" 2>/dev/null
PID=
[ "$(save_offset_528 "$SAVE")" -ge 1 ] || fail "10 s without focus after the solve, the save file still lacks the stage"
no_temporaries "killed without focus"

# ===== The X server killed under the game.
fresh_profile
start_at_title
solve_stage_one
kill "$XPID"
wait "$XPID" 2>/dev/null
XPID=
wait_for_exit "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after the X server was killed"
grep -q "Farewell happy gamer" "$LOG" || fail "the game did not end through its normal exit"
[ "$(save_offset_528 "$SAVE")" -ge 1 ] || fail "the stage solved before the X server went is not in the save"
no_temporaries "X server killed"
own_x_server

# ===== Two copies: the second, started later and quitting last, writes nothing.
fresh_profile
start_at_title
FIRST_PID=$PID FIRST_ID=$ID FIRST_LOG=$LOG
LOG=$WORK/second.txt
ALSOFT_DRIVERS=null "$WORK/plintor2" >"$LOG" 2>"${LOG%.txt}-err.txt" &
SECOND_PID=$!
wait_for_log "$LOG" "> Notice: Another copy of Plintor 2 is running" || fail "the second copy did not say it saves nothing"
wait_for_log "$LOG" "Sending Highscores" || fail "the second copy did not reach its title"
SECOND_ID=$(xdotool search --onlyvisible --pid "$SECOND_PID" 2>/dev/null | head -n 1)
PID=$FIRST_PID ID=$FIRST_ID LOG=$FIRST_LOG
solve_stage_one
quit_with_f4 "$FIRST_ID" "$FIRST_PID"
[ "$STATUS" = 0 ] || fail "the first copy's exit status was $STATUS"
PID=$SECOND_PID
[ -n "$SECOND_ID" ] || fail "no window of the second copy"
quit_with_f4 "$SECOND_ID" "$SECOND_PID"
PID=
[ "$STATUS" = 0 ] || fail "the second copy's exit status was $STATUS"
[ "$(save_offset_528 "$SAVE")" -ge 1 ] || fail "the copy that quit last put older progress over the stage"
no_temporaries "two copies"
echo PASS
