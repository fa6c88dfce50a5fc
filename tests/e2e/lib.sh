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

# focus WINDOW: keys go to the focused window, and no window manager runs under Xvfb to give it.
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }

# press_key WINDOW KEY: focuses the window and holds KEY for a few frames: the game samples keys
# once per update, so a tap shorter than a frame can be missed.
press_key() {
  focus "$1"
  xdotool keydown "$2"
  sleep 0.2
  xdotool keyup "$2"
}

# quit_with_f4 WINDOW PID: holds F4 until the game has gone (a frame held up by a save's disk flush
# can outlast a short press) and leaves its exit status in STATUS.
quit_with_f4() {
  focus "$1"
  xdotool keydown F4
  wait_for_exit "$2"
  xdotool keyup F4
}

# shoot NAME: presses F10 in window $ID until the game has saved a screenshot into WORK (it saves
# one per frame while the key is down), and leaves a copy of the last as SHOT=$WORK/NAME.png.
shoot() {
  local saved="Saving Image - 800x600  to $WORK/" before line
  before=$(grep -c "$saved" "$LOG")
  press_key "$ID" F10
  for _ in $(seq 50); do
    [ "$(grep -c "$saved" "$LOG")" -gt "$before" ] && break
    sleep 0.1
  done
  [ "$(grep -c "$saved" "$LOG")" -gt "$before" ] || fail "no screenshot ($1)"
  line=$(grep -F "$saved" "$LOG" | tail -n 1)
  SHOT=$WORK/$1.png
  # The log line comes before the file is written, and the frames of one second all write the
  # same file: a copy counts once shotprobe can read it whole.
  for _ in $(seq 50); do
    cp "${line#*  to }" "$SHOT" 2>/dev/null && "$PROBE" "$SHOT" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "the screenshot ${line#*  to } ($1) was never complete"
}

# probe WANT [options]: the value of one line of shotprobe's report on SHOT (size, colours, mean,
# near), without its name.
probe() { "$PROBE" "$SHOT" "${@:2}" | awk -v w="$1" '$1 == w { $1 = ""; sub(/^ /, ""); print }'; }

# shoot_until SECONDS NAME TEST...: takes screenshots NAME until the command TEST succeeds on one
# (SHOT is then that one), or SECONDS have passed: false then. A busy machine reaches a screen
# later, so a test waits for what it looks for rather than a fixed time.
shoot_until() {
  local end=$((SECONDS + $1)) name=$2
  shift 2
  while :; do
    shoot "$name"
    "$@" && return 0
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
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

# ===== The level grid

# On the 800 x 600 canvas the selected tile settles at (400, 390); its ring (radius 54) shows
# between the tile's edge (32) and the ring's.
RING_POINTS="444 390 356 390 400 346 400 434"

# pixels X Y [X Y ...]: one "r g b" line per point of SHOT.
pixels() {
  while [ $# -ge 2 ]; do
    probe mean --region "$1" "$2" 1 1
    shift 2
  done
}

# The yellow cursor ring stands around the middle of the screen: the grid shows, settled.
is_ring() { awk '{ if (!($1 > 110 && $2 > 110 && $3 < $1 - 30)) bad = 1 } END { exit bad }'; }
ring_shows() { pixels $RING_POINTS | is_ring; }

# The title's logo: its orange lettering fills much of the band above the menu rows.
title_shows() { [ "$(probe near --region 0 16 800 384 --near 245 160 60 50)" -gt 5000 ]; }

# open_grid: Enter on the title until the level grid shows. A press made while the title is still
# appearing may be lost; it is repeated only while the title shows, as Enter on the grid would
# start a level. False if the grid never showed.
open_grid() {
  for _ in 1 2 3; do
    press_key "$ID" Return
    shoot_until 5 grid ring_shows && return 0
    title_shows || return 1
  done
  return 1
}

# start_level TEST...: Enter on the title opens the grid, and Enter there starts the selected level,
# pressed again while the grid still shows; true once the command TEST holds on a screenshot. The
# grid's last screenshot is kept as GRID_SHOT.
start_level() {
  open_grid || return 1
  GRID_SHOT=$WORK/grid-before-level.png
  cp "$SHOT" "$GRID_SHOT"
  for _ in 1 2 3; do
    press_key "$ID" Return
    shoot_until 4 level "$@" && return 0
    ring_shows || return 1
  done
  return 1
}

# ===== Play

# Stage 0 is drawn on its plain background, which fills the band above the board.
STAGE_ZERO_BACKGROUND="112 112 80"
stage_zero_shows() { [ "$(probe near --region 100 0 600 90 --near $STAGE_ZERO_BACKGROUND 12)" -gt 50000 ]; }
# The push count in the top right corner, on its dark disc, shows only in play.
push_count_shows() { [ "$(probe near --region 740 0 60 40 --near 120 210 255 60)" -gt 20 ]; }

# Cell centres on the 800 x 600 canvas: cells are 32 wide from x 16 and rows 24 apart from y 128.
cell_x() { echo $((16 + 32 * $1)); }
cell_y() { echo $((128 + 24 * $1)); }
# Every stage starts the player on this cell.
START_X=12
START_Y=10

# player_at X Y: the player's red cap shows in the 24 x 24 square just above the centre of the cell.
player_at() {
  [ "$(probe near --region $(($(cell_x "$1") - 12)) $(($(cell_y "$2") - 30)) 24 24 --near 200 40 40 60)" -gt 20 ]
}

# tap KEY: a press of a few frames, shorter than one step (13 frames), so the player moves one cell.
tap() {
  focus "$ID"
  xdotool keydown "$1"
  sleep 0.06
  xdotool keyup "$1"
}

# press KEY: holds the key for a few updates, shorter than one step (a step lasts at least 0.22 s
# of real time), in one xdotool run, then waits for the player to come to rest.
press() { xdotool keydown "$1" sleep 0.08 keyup "$1" sleep 0.4; }

# play STEPS: from the start, presses the arrow of each letter (U, R, D, L) and checks on a
# screenshot that the player stands where the step leads. A busy machine can miss a short press;
# then the press is repeated. Any other surprise (a step taken twice) returns false, for the caller
# to restart the stage. The last step is pressed once and not checked: it ends the walk in a way
# (a push, a fall, a solved stage's hop) that the caller looks for.
play() { play_from "$START_X" "$START_Y" "$1"; }

# play_from X Y STEPS: the same from the player on cell (X, Y).
play_from() {
  local x=$1 y=$2 steps=$3 i key dx dy last=$((${#3} - 1))
  focus "$ID"
  for ((i = 0; i <= last; i++)); do
    case ${steps:i:1} in
      U) key=Up dx=0 dy=-1 ;; R) key=Right dx=1 dy=0 ;;
      D) key=Down dx=0 dy=1 ;; L) key=Left dx=-1 dy=0 ;;
      *) fail "bad step ${steps:i:1}" ;;
    esac
    [ "$i" = "$last" ] && { press "$key"; return 0; }
    for _ in 1 2 3 4; do
      press "$key"
      shoot step
      player_at $((x + dx)) $((y + dy)) && break
      player_at "$x" "$y" || return 1
    done
    x=$((x + dx)) y=$((y + dy))
    player_at "$x" "$y" || return 1
  done
}

# restart_stage: undo, pressed more often than the allowance, takes every push back and restarts
# the stage.
restart_stage() {
  for _ in $(seq 12); do
    press_key "$ID" z
    sleep 0.2
  done
  sleep 0.5
}
