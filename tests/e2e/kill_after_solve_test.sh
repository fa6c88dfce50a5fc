# A solved stage is on the disk as soon as the game says so: the real game, killed (SIGKILL) at 20
# moments from 0 to 1,000 ms after its "Stage 1 of level 1 solved" line, keeps the stage every
# time. The profile is level 1 unplayed with instant steps (solve_fixture); after each kill the
# folder is loaded as the next start would load it, and once the next start is real.
. "$(dirname "$0")/lib.sh"

# Twenty starts and solves: the log is polled more often than elsewhere, as each step waits on it.
POLL=0.01
link_game_into_work
make_solve_profile "$WORK/base"
MOMENTS=20
LAST_MS=1000

for ((k = 0; k < MOMENTS; k++)); do
  ms=$((k * LAST_MS / (MOMENTS - 1)))
  rm -f "$WORK"/*.sav "$WORK"/*.sav.*
  cp "$WORK/base"/*.sav "$WORK/"
  start_at_title
  solve_stage_one
  # The one fixed wait: the moment of the kill is what is under test.
  sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
  echo "$SECONDS s: killed $ms ms after the solve"
  kill -9 "$PID"
  wait "$PID" 2>/dev/null
  PID=
  progress=$(level_one_progress "$WORK")
  [ "${progress:-0}" -ge 1 ] || fail "killed $ms ms after the solve, level 1's progress came back as '$progress'"
done

# The last kill, started for real: the stage is on the grid's record in the save the start writes,
# and the temporaries the kill left are gone.
LOG=$WORK/after-kill.txt
ALSOFT_DRIVERS=null "$WORK/plintor2" >"$LOG" 2>"${LOG%.txt}-err.txt" &
PID=$!
wait_for_log "$LOG" "Sending Highscores" || fail "the game did not start after the kill"
ID=$(find_window "Plintor 2") || fail "no window after the kill"
quit_with_f4 "$ID" "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"
[ "$(save_offset_528 "$WORK/Save_576_Plintor_2.sav")" -ge 1 ] || fail "the save written after the kill lost the stage"
ls "$WORK"/*.tmp >/dev/null 2>&1 && fail "temporaries left: $(ls "$WORK"/*.tmp)"
echo PASS
