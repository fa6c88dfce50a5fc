# Shared set-up and helpers for the end-to-end tests. A script is run as
# `bash script.sh <path to plintor2>` under an X server (xvfb-run around ctest) and sources this
# first: it gets GAME, a scratch folder WORK removed at exit, PID (a game it started, killed at exit
# if still running) and PROBE (the screenshot reader built beside the game).

fail() {
  echo "FAIL: $*" >&2
  [ -n "${LOG:-}" ] && [ -f "$LOG" ] && sed 's/^/  log| /' "$LOG" >&2
  # Whatever the game wrote to standard error (GLFW and X errors) is in a file beside its log.
  local err=${LOG%.txt}-err.txt
  [ -n "${LOG:-}" ] && [ -f "$err" ] && grep -v '^ALSA lib' "$err" | sed 's/^/  err| /' >&2
  exit 1
}

set -u
GAME=$1
PROBE=$(dirname "$GAME")/shotprobe
WORK=$(mktemp -d)
PID=
trap '[ -n "$PID" ] && kill -9 "$PID" 2>/dev/null; rm -rf "$WORK"' EXIT
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run the tests under xvfb-run"

need_probe() { [ -x "$PROBE" ] || fail "no shotprobe beside the game at $PROBE"; }

# The game keeps its files beside its real executable (a symbolic link to it leads back to the
# build folder): started as $WORK/plintor2 (a copy, with the data folder linked beside it) it runs
# on a fresh profile and writes only into WORK.
link_game_into_work() {
  cp "$GAME" "$WORK/plintor2"
  [ -d "$(dirname "$GAME")/Data" ] && ln -s "$(dirname "$GAME")/Data" "$WORK/Data"
  return 0
}

# wait_for_log FILE TEXT [SECONDS]: waits until TEXT appears in FILE.
wait_for_log() {
  local file=$1 text=$2 limit=${3:-20}
  for _ in $(seq $((limit * 10))); do
    grep -qF -- "$text" "$file" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# find_window NAME [SECONDS]: prints the id of the first visible window titled NAME.
find_window() {
  local name=$1 limit=${2:-20} id
  for _ in $(seq $((limit * 10))); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# wait_for_exit PID [SECONDS]: waits for the game and leaves its exit status in STATUS
# (124 when it had to be killed). Not for use in $(...): only the shell that started it can wait.
wait_for_exit() {
  local pid=$1 limit=${2:-20}
  for _ in $(seq $((limit * 10))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then kill -9 "$pid"; wait "$pid" 2>/dev/null; STATUS=124; return; fi
  wait "$pid"
  STATUS=$?
}

# press_key WINDOW KEY: focuses the window (no window manager runs under Xvfb) and holds KEY for
# a few frames: the game samples keys once per update, so a tap shorter than a frame can be missed.
press_key() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  xdotool keydown "$2"
  sleep 0.2
  xdotool keyup "$2"
}

# quit_with_f4 WINDOW PID: holds F4 until the game has gone (a frame held up by a save's disk flush
# can outlast a short press) and leaves its exit status in STATUS.
quit_with_f4() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  xdotool keydown F4
  wait_for_exit "$2"
  xdotool keyup F4
}

# shoot NAME: presses F10 in window $ID until the game has saved a screenshot into WORK (it saves
# one per frame while the key is down), and leaves a copy of the newest as SHOT=$WORK/NAME.png.
shoot() {
  local saved="Saving Image - 800x600  to $WORK/" before
  before=$(grep -c "$saved" "$LOG")
  press_key "$ID" F10
  for _ in $(seq 50); do
    [ "$(grep -c "$saved" "$LOG")" -gt "$before" ] && break
    sleep 0.1
  done
  [ "$(grep -c "$saved" "$LOG")" -gt "$before" ] || fail "no screenshot ($1)"
  sleep 0.3
  SHOT=$WORK/$1.png
  cp "$(ls -t "$WORK"/Screenshot_576_*.png | head -n 1)" "$SHOT"
}

# start_at_title: starts $WORK/plintor2 (see link_game_into_work) with its log in LOG, its process
# in PID and its window in ID, and returns once the title menu's first frame has run (the frame that
# exchanges scores once; keys pressed before it would be lost).
start_at_title() {
  LOG=$WORK/log.txt
  ALSOFT_DRIVERS=null "$WORK/plintor2" >"$LOG" 2>"${LOG%.txt}-err.txt" &
  PID=$!
  wait_for_log "$LOG" "Opened Window" || fail "no window opened"
  ID=$(find_window "Plintor 2") || fail "no window titled 'Plintor 2'"
  wait_for_log "$LOG" "Load SFX   : 7" 20 || fail "loading did not reach its last asset"
  wait_for_log "$LOG" "Sending Highscores" 20 || fail "the title menu never ran"
  sleep 0.5
}
