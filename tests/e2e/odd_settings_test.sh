# The real game on a profile with progress (made by fall_fixture) whose Settings.sav has become
# something odd: missing, empty, a folder, a loop of links, a link to a device, a named pipe, or
# another profile's. Each start must reach its window within seconds with the user and the
# progress of the save file, leave the odd thing as it is, and save the progress again: the save
# file comes out byte for byte as it was. Another profile's settings keep their user, and the save
# file as it was is kept aside under a dated name.
. "$(dirname "$0")/lib.sh"

FIXTURE=$(dirname "$GAME")/tests/fall_fixture
[ -x "$FIXTURE" ] || fail "no fall_fixture at $FIXTURE"
SAVE=Save_576_Plintor_2.sav
# A start that takes longer than this is stuck.
START_SECONDS=15

# start RUN: starts the game in $P with its log in WORK/RUN.txt; waits for its user and window.
start() {
  LOG=$WORK/$1.txt
  ALSOFT_DRIVERS=null "$P/plintor2" >"$LOG" 2>"${LOG%.txt}-err.txt" &
  PID=$!
  wait_for_log "$LOG" "> User ID '" "$START_SECONDS" || fail "$1: no 'User ID' line within $START_SECONDS s"
  ID=$(find_window "Plintor 2") || fail "$1: no window"
}

# quit RUN: F4 finishes the start-up save and ends the game.
quit() {
  quit_with_f4 "$ID" "$PID"
  PID=
  [ "$STATUS" = 0 ] || fail "$1: exit status $STATUS after F4"
}

# The fixture's profile, started once so that its save file holds what the game itself writes
# (the points total the fixture leaves to the game); PRISTINE keeps its two files.
P=$WORK/profile
mkdir "$P"
cp "$GAME" "$P/plintor2"
ln -s "$(dirname "$GAME")/Data" "$P/Data"
"$FIXTURE" "$P" | grep -q '^FALL ' || fail "fall_fixture made no profile"
start fixture
quit fixture
PRISTINE=$WORK/pristine
mkdir "$PRISTINE"
cp "$P/Settings.sav" "$P/$SAVE" "$PRISTINE/"
ORIGINAL=$PRISTINE/$SAVE

# profile: the game folder $P with the pristine settings and save files.
profile() {
  P=$WORK/profile
  rm -rf "$P/Settings.sav" "$P/$SAVE"*
  cp "$PRISTINE/Settings.sav" "$PRISTINE/$SAVE" "$P/"
}

# Another profile's settings file, with a user of its own.
P=$WORK/other
mkdir "$P"
cp "$GAME" "$P/plintor2"
ln -s "$(dirname "$GAME")/Data" "$P/Data"
start other-profile
quit other-profile
OTHER_SETTINGS=$WORK/other-settings.sav
cp "$P/Settings.sav" "$OTHER_SETTINGS"
OTHER_ID=$(sed -n "s/.*> User ID '\([A-Z]*\)'$/\1/p" "$LOG")

# kind | how Settings.sav is made odd | what stat calls it afterwards
while IFS='|' read -r kind make after; do
  profile
  (cd "$P" && eval "$make") || fail "$kind: could not make the settings file odd"
  start "$kind"
  quit "$kind"
  grep -q "> User ID taken from the save file$" "$LOG" || fail "$kind: the user was not taken from the save file"
  grep -q "Reset User\|Checksum Error" "$LOG" && fail "$kind: the progress was lost"
  cmp -s "$P/$SAVE" "$ORIGINAL" || fail "$kind: the save file changed"
  [ "$(stat -c %F "$P/Settings.sav" 2>/dev/null)" = "$after" ] ||
    fail "$kind: Settings.sav is now a $(stat -c %F "$P/Settings.sav" 2>&1), not a $after"
  [ -c /dev/zero ] || fail "$kind: /dev/zero is no longer a device"
done <<'CASES'
missing|rm Settings.sav|regular file
empty|: >Settings.sav|regular file
folder|rm Settings.sav && mkdir Settings.sav|directory
loop of links|rm Settings.sav && ln -s Settings.sav Settings.sav|symbolic link
link to a device|rm Settings.sav && ln -s /dev/zero Settings.sav|symbolic link
named pipe|rm Settings.sav && mkfifo Settings.sav|fifo
CASES

profile
cp "$OTHER_SETTINGS" "$P/Settings.sav"
start another-user
quit another-user
grep -q "Reset User\|Checksum Error" "$LOG" && fail "another user's settings lost the progress"
grep -q "> User ID '$OTHER_ID'$" "$LOG" || fail "another user's settings did not keep their user"
KEPT=$(sed -n "s/.*> '$SAVE' was written for another user ID: kept as '\(.*\)'$/\1/p" "$LOG")
[ -n "$KEPT" ] || fail "the save file of another user was not kept aside"
cmp -s "$P/$KEPT" "$ORIGINAL" || fail "the copy kept aside is not the save file as it was"
start another-user-again
quit another-user-again
grep -q "Checksum Error\|kept as" "$LOG" && fail "the progress did not pass to the settings file's user"
echo PASS
