# The real game keeps its two files beside the executable: a first start makes a new user and
# writes both files at their exact sizes (even when the player quits before the save is done), a
# second start finds the same user, and a game killed at any moment leaves files that load whole.
# When the game's folder becomes read-only, the player's files beside it are still read, and the
# game writes only to its fallback folder.
. "$(dirname "$0")/lib.sh"

link_game_into_work

# start RUN [GAME]: starts the game (WORK/plintor2 unless named), logging to WORK/RUN.txt, and
# waits until it has loaded its files.
start() {
  LOG=$WORK/$1.txt
  ALSOFT_DRIVERS=null "${2:-$WORK/plintor2}" >"$LOG" 2>"${LOG%.txt}-err.txt" &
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

# A copy of the game in a folder of its own with the player's files beside it, then made
# read-only (a bind mount, so even root cannot write there). Unmounted before WORK is removed.
GAME_FOLDER=$WORK/readonly
FALLBACK=$WORK/data/plintor2
mkdir "$GAME_FOLDER"
cp "$GAME" "$GAME_FOLDER/plintor2"
[ -d "$(dirname "$GAME")/Data" ] && ln -s "$(dirname "$GAME")/Data" "$GAME_FOLDER/Data"
cp "$WORK/Settings.sav" "$WORK/Save_576_Plintor_2.sav" "$GAME_FOLDER/"
trap 'umount "$GAME_FOLDER" 2>/dev/null; [ -n "$PID" ] && kill -9 "$PID" 2>/dev/null; rm -rf "$WORK"' EXIT
if ! { mount --bind "$GAME_FOLDER" "$GAME_FOLDER" 2>/dev/null &&
       mount -o remount,bind,ro "$GAME_FOLDER" 2>/dev/null; }; then
  echo "read-only game folder not tested: no bind mount here (not root?)"
  echo PASS
  exit 0
fi
export XDG_DATA_HOME=$WORK/data

start read-only "$GAME_FOLDER/plintor2"
quit
grep -q "saves and screenshots go to '$FALLBACK'" "$LOG" || fail "no fallback folder"
grep -q "> Reading 'Settings.sav' from '$GAME_FOLDER' until it is saved$" "$LOG" ||
  fail "the settings beside the executable were not read"
grep -q "Reset User" "$LOG" && fail "a read-only game folder lost the user"
grep -q "Checksum Error" "$LOG" && fail "the progress beside the executable failed its checksums"
[ "$(user_id "$LOG")" = "$FIRST_ID" ] || fail "a read-only game folder changed the user ID"
[ "$(stat -c %s "$FALLBACK/Settings.sav")" = 4496 ] || fail "no settings file in the fallback"
[ "$(stat -c %s "$FALLBACK/Save_576_Plintor_2.sav")" = 90788 ] || fail "no save file in the fallback"
cmp -s "$WORK/Save_576_Plintor_2.sav" "$GAME_FOLDER/Save_576_Plintor_2.sav" ||
  fail "the save file beside the executable changed"

start fallback-again "$GAME_FOLDER/plintor2"
quit
grep -q "> Reading '" "$LOG" && fail "the fallback's own files were not read"
[ "$(user_id "$LOG")" = "$FIRST_ID" ] || fail "the fallback's files have another user ID"
echo PASS
