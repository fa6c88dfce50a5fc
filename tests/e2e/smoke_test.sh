# The real game starts, opens its window and audio, and quits cleanly on F4; without a display it
# stops at once with a one-line reason and a failure status.
. "$(dirname "$0")/lib.sh"

# run_and_quit DRIVERS: starts the game with that OpenAL backend list and quits it with F4.
run_and_quit() {
  LOG=$WORK/log-$1.txt
  ALSOFT_DRIVERS=$1 "$GAME" >"$LOG" 2>"${LOG%.txt}-err.txt" &
  local pid=$!
  wait_for_log "$LOG" "Opened Window" || fail "no 'Opened Window' with drivers $1"
  local id
  id=$(find_window "Plintor 2") || fail "no window titled 'Plintor 2'"
  quit_with_f4 "$id" "$pid"
  [ "$STATUS" = 0 ] || fail "exit status $STATUS after F4 (drivers $1)"
  grep -qx -- "-=-=-=-=-=-=-=-=-" "$LOG" || fail "banner rule missing"
  grep -qx "TOLVFrame - v0.95" "$LOG" || fail "banner line missing"
  grep -qE "^Runtime : [0-9]+:[0-5][0-9]$" "$LOG" || fail "no run-time report"
  grep -qx "Farewell happy gamer" "$LOG" || fail "no farewell"
}

# An OpenAL backend list naming no real backend stands for a machine without a sound device.
run_and_quit none
grep -q "> Audio Device Error$" "$LOG" || fail "no 'Audio Device Error' without a device"
grep -q "OpenAL Audio Engaged!" "$LOG" && fail "audio engaged without a device"

run_and_quit null
grep -q "> OpenAL Audio Engaged!$" "$LOG" || fail "null backend did not engage audio"

LOG=$WORK/nodisplay.txt
env -u DISPLAY ALSOFT_DRIVERS=null timeout 20 "$GAME" >"$LOG" 2>"$WORK/nodisplay-err.txt"
status=$?
[ "$status" != 0 ] && [ "$status" != 124 ] || fail "without a display the game exited with $status"
grep -q "no window could be opened" "$WORK/nodisplay-err.txt" || fail "no one-line reason without a display"
echo PASS
