# The real game keeps its two files beside the executable: a first start makes a new user and
# writes both files at their exact sizes (even when the player quits before the save is done), a
# second start finds the same user, and a game killed at any moment leaves files that load whole.
. "$(dirname "$0")/lib.sh"

link_game_into_work

# start RUN: starts the game, logging to WORK/RUN.txt, and waits until it has loaded its files.
start() {
  LOG=$WORK/$1.txt
  ALSOFT_DRIVERS=null "$WORK/plintor2" >"$LOG" 2>"${LOG%.txt}-err.txt" &
  PID=$!
  wait_for_log "$LOG" "> User ID '" || fail "no 'User ID' line ($1)"
}

quit() {
  local id
  id=$(find_window "Plintor 2") || fail "no window titled 'Plintor 2'"
  quit_with_f4 "$id" "$PID"
  [ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"
}

user_id() { sed -n "s/.*> User ID '\([A-Z]*\)'$/\1/p" "$1"; }

start first
quit
grep -q "> Reset User$" "$LOG" || fail "a fresh install made no new user"
FIRST_ID=$(user_id "$LOG")
[ -n "$FIRST_ID" ] && [ "${#FIRST_ID}" -le 18 ] || fail "bad user ID '$FIRST_ID'"
[ "$(stat -c %s "$WORK/Settings.sav")" = 4496 ] || fail "Settings.sav is not 4,496 bytes"
[ "$(stat -c %s "$WORK/Save_576_Plintor_2.sav")" = 90788 ] || fail "the save file is not 90,788 bytes"

start second
quit
grep -q "Reset User" "$LOG" && fail "the second start made a new user"
[ "$(user_id "$LOG")" = "$FIRST_ID" ] || fail "the second start has another user ID"

# Killed without warning while its start-up save may be running.
start killed
sleep 0.7
kill -9 "$PID"
wait "$PID" 2>/dev/null

start after-kill
quit
grep -q "Checksum Error" "$LOG" && fail "a killed game left a save that fails its checksums"
grep -q "Reset User" "$LOG" && fail "a killed game lost the user"
[ "$(user_id "$LOG")" = "$FIRST_ID" ] || fail "a killed game changed the user ID"
[ "$(stat -c %s "$WORK/Save_576_Plintor_2.sav")" = 90788 ] || fail "a killed game cut the save file"
echo PASS
