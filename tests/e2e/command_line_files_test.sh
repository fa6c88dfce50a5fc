# Level files named on the command line pass the same checks as those in the Levels folder: a
# device that never ends, a named pipe no one writes to and a 1 GiB file are each refused with
# their reason on screen and in the log, and the title works; a file of 100,000 tiny levels keeps
# the first 4,096 and says so. Each start stays within 200 MiB at its peak.
. "$(dirname "$0")/lib.sh"
need_probe

link_game_into_work
mkfifo "$WORK/pipe.txt"
truncate -s 1G "$WORK/huge.txt"
for ((i = 0; i < 100000; i++)); do printf '#####\n#@$.#\n#####\n\n'; done >"$WORK/tiny.txt"
PEAK_KIB=$((200 * 1024))

# The notice's amber lettering on its dark plate, above the bottom edge of the title.
notice_shows() { [ "$(probe near --region 0 480 800 80 --near 255 214 120 40)" -gt 100 ]; }

# try FILE NOTICE READY [shot]: starts the game on FILE and checks the notice, that the game runs
# on (the log line READY: the title's first frame, or the file's levels listed) and its peak
# memory; with a fourth argument, that the notice shows on screen.
try() {
  LOG=$WORK/$(basename "$1").txt
  ALSOFT_DRIVERS=null "$WORK/plintor2" "$1" >"$LOG" 2>"${LOG%.txt}-err.txt" &
  PID=$!
  wait_for_log "$LOG" "> Notice: $2" || fail "no notice '$2' for $1"
  wait_for_log "$LOG" "$3" || fail "the game did not run on with $1"
  ID=$(find_window "Plintor 2") || fail "no window with $1"
  if [ $# -gt 3 ]; then
    shoot_until "$LIMIT" notice notice_shows || fail "the notice for $1 is not on screen"
  fi
  local peak
  peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$PID/status")
  [ "$peak" -lt "$PEAK_KIB" ] || fail "$1 took $peak KiB at its peak"
  echo "$1: peak $peak KiB"
  quit_with_f4 "$ID" "$PID"
  PID=
  [ "$STATUS" = 0 ] || fail "exit status $STATUS after F4 with $1"
}

TITLE="Sending Highscores"
try /dev/zero "Level file zero refused: a device, not a file" "$TITLE" shot
try /dev/urandom "Level file urandom refused: a device, not a file" "$TITLE"
try "$WORK/pipe.txt" "Level file pipe.txt refused: a named pipe, not a file" "$TITLE"
try "$WORK/huge.txt" "Level file huge.txt refused: 1024.0 MiB, more than the 4 MiB a file may hold" "$TITLE"
try "$WORK/tiny.txt" "Only the first 4096 levels of tiny.txt are kept: 95904 left out" "Loading took"
echo PASS
