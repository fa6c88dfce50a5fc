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

# Waits below poll what the game shows or writes every POLL seconds, up to LIMIT seconds, which
# only a broken game reaches: a busy machine makes a wait longer, never wrong. (Under heavy load
# a screenshot alone, encoded by the game, can take seconds, and a fade many more.)
POLL=0.05
LIMIT=60

# wait_for_log FILE TEXT [SECONDS]: waits until TEXT appears in FILE.
wait_for_log() {
  local file=$1 text=$2 end=$((SECONDS + ${3:-$LIMIT}))
  until grep -qF -- "$text" "$file" 2>/dev/null; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep "$POLL"
  done
}

# log_count TEXT: how many lines of the game's log (LOG) end in TEXT.
log_count() { grep -c -- "> $1\$" "$LOG"; }

# wait_for_count TEXT BEFORE [SECONDS]: waits until more than BEFORE lines of LOG end in TEXT.
wait_for_count() {
  local end=$((SECONDS + ${3:-$LIMIT}))
  until [ "$(log_count "$1")" -gt "$2" ]; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep "$POLL"
  done
}

# find_window NAME [SECONDS]: prints the id of the first visible window titled NAME.
find_window() {
  local name=$1 end=$((SECONDS + ${2:-$LIMIT})) id
  while :; do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep "$POLL"
  done
}

# wait_for_exit PID [SECONDS]: waits for the game and leaves its exit status in STATUS
# (124 when it had to be killed). Not for use in $(...): only the shell that started it can wait.
wait_for_exit() {
  local pid=$1 end=$((SECONDS + ${2:-$LIMIT}))
  while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do sleep "$POLL"; done
  if kill -0 "$pid" 2>/dev/null; then kill -9 "$pid"; wait "$pid" 2>/dev/null; STATUS=124; return; fi
  wait "$pid"
  STATUS=$?
}

# focus WINDOW: keys go to the focused window, and no window manager runs under Xvfb to give it.
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }

# press_key WINDOW KEY: focuses the window and taps KEY. The game notes every press the window
# system reports, so the next update sees even a tap shorter than a frame. The release follows
# the press at once: a tap that a busy machine stretched past 200 ms would walk on as a hold.
press_key() {
  focus "$1"
  xdotool key --delay 0 "$2"
}

# quit_with_f4 WINDOW PID: holds F4 until the game has gone (a frame held up by a save's disk flush
# can outlast a short press) and leaves its exit status in STATUS.
quit_with_f4() {
  focus "$1"
  xdotool keydown F4
  wait_for_exit "$2"
  xdotool keyup F4
}

# Seconds after which a screenshot that has not come is asked for again.
SHOT_AGAIN=10

# shoot NAME: presses F10 in window $ID until the game has saved a screenshot into WORK (it saves
# one per frame while the key is down), and leaves a copy of the last as SHOT=$WORK/NAME.png.
# SHOT_SIZE is the window's size, 800x600 unless a test changed it.
shoot() {
  local saved="Saving Image - ${SHOT_SIZE:-800x600}  to $WORK/" before line end again
  before=$(grep -c "$saved" "$LOG")
  press_key "$ID" F10
  end=$((SECONDS + LIMIT))
  again=$((SECONDS + SHOT_AGAIN))
  until [ "$(grep -c "$saved" "$LOG")" -gt "$before" ]; do
    [ "$SECONDS" -lt "$end" ] || fail "no screenshot ($1)"
    # A tap can be lost while a screen is still appearing on a busy machine: pressed again.
    if [ "$SECONDS" -ge "$again" ]; then
      press_key "$ID" F10
      again=$((SECONDS + SHOT_AGAIN))
    fi
    sleep "$POLL"
  done
  line=$(grep -F "$saved" "$LOG" | tail -n 1)
  SHOT=$WORK/$1.png
  # The log line comes before the file is written, and the frames of one second all write the
  # same file: a copy counts once shotprobe can read it whole.
  end=$((SECONDS + LIMIT))
  until cp "${line#*  to }" "$SHOT" 2>/dev/null && "$PROBE" "$SHOT" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$end" ] || fail "the screenshot ${line#*  to } ($1) was never complete"
    sleep "$POLL"
  done
}

# settle: returns once the game has run two updates after every key pressed so far (a screenshot
# is saved only after the update that saw F10). A screen opened by the last press ignores keys
# until it has seen them released, so the next press waits for its second update.
settle() {
  shoot settle
  shoot settle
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
  wait_for_log "$LOG" "Load SFX   : 7" || fail "loading did not reach its last asset"
  wait_for_log "$LOG" "Sending Highscores" || fail "the title menu never ran"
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
    shoot_until "$LIMIT" grid ring_shows && return 0
    title_shows || return 1
  done
  return 1
}

# The first lesson's caption: light lines on a dark plate across the top of the board.
lesson_shows() { [ "$(probe near --region 100 8 600 90 --near 255 236 200 40)" -gt 40 ]; }
# level_or_lesson TEST...: the lesson shows, or TEST holds.
level_or_lesson() { lesson_shows || "$@"; }
# level_not_lesson TEST...: TEST holds and it is no lesson room (the push count shows in both).
level_not_lesson() { ! lesson_shows && "$@"; }

# start_level TEST...: Enter on the title opens the grid, and Enter there starts the selected level,
# pressed again while the grid still shows; true once the game logs the level's start and the
# command TEST holds on a screenshot. On a new profile level 1 opens with the first lesson, which
# Escape skips. The grid's last screenshot is kept as GRID_SHOT.
LEVEL_STARTED="Level [0-9]* started"
LESSON_STARTED="Lesson room [0-9] started"
LEVEL_OR_LESSON_STARTED="\(Level [0-9]*\|Lesson room [0-9]\) started"
start_level() {
  local started lessons
  open_grid || return 1
  GRID_SHOT=$WORK/grid-before-level.png
  cp "$SHOT" "$GRID_SHOT"
  for _ in 1 2 3; do
    started=$(log_count "$LEVEL_OR_LESSON_STARTED")
    lessons=$(log_count "$LESSON_STARTED")
    press_key "$ID" Return
    if wait_for_count "$LEVEL_OR_LESSON_STARTED" "$started"; then
      if [ "$(log_count "$LESSON_STARTED")" -gt "$lessons" ]; then
        started=$(log_count "$LEVEL_STARTED")
        press_key "$ID" Escape
        wait_for_count "$LEVEL_STARTED" "$started" || return 1
      fi
      shoot_until "$LIMIT" level "$@"
      return
    fi
    shoot grid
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

# tap KEY: one short press of KEY in the game's window.
tap() { press_key "$ID" "$1"; }

# Every step the player takes is logged as "Walk <way>" or "Push <way>".
STEP_LINE="\(Walk\|Push\) [a-z]*"

# play STEPS: taps the arrow of each letter (U, R, D, L), each the moment the game logs that the
# step before has begun: the tap lands mid-step and is kept for when the player comes to rest,
# and no two taps ever meet in one step, where the later would replace the earlier. False when a
# tap brings no step or two (a wall, a fall, a surprise), for the caller to restart the stage;
# what the steps lead to is for the caller to check, once.
play() {
  local i key before
  focus "$ID"
  for ((i = 0; i < ${#1}; i++)); do
    case ${1:i:1} in
      U) key=Up ;; R) key=Right ;; D) key=Down ;; L) key=Left ;;
      *) fail "bad step ${1:i:1}" ;;
    esac
    before=$(log_count "$STEP_LINE")
    xdotool key --delay 0 "$key"
    wait_for_count "$STEP_LINE" "$before" || return 1
    # One step per tap: a second means the tap was taken for a hold.
    [ "$(log_count "$STEP_LINE")" = $((before + 1)) ] || return 1
  done
}

# restart_stage: Z held until the game logs a restart (held half a second, undo restarts the
# stage, whatever was pushed or however the player fell).
restart_stage() {
  local before
  before=$(log_count Restart)
  focus "$ID"
  xdotool keydown z
  wait_for_count Restart "$before"
  xdotool keyup z
}

# ===== Durable progress

# A profile made by solve_fixture (tests/e2e/solve_fixture.cpp) opens level 1 from the title with
# Enter, Enter, with instant steps; SOLVE_FIXTURE makes it and reads level 1's progress back.
SOLVE_FIXTURE=$(dirname "$GAME")/tests/solve_fixture

# make_solve_profile FOLDER: writes the profile into FOLDER and leaves the steps that solve level
# 1's first stage in SOLVE_STEPS.
make_solve_profile() {
  [ -x "$SOLVE_FIXTURE" ] || fail "no solve_fixture at $SOLVE_FIXTURE"
  mkdir -p "$1"
  read -r _ SOLVE_STEPS <<<"$("$SOLVE_FIXTURE" make "$1" | grep '^SOLVE ')"
  [ -n "${SOLVE_STEPS:-}" ] || fail "solve_fixture gave no steps"
}

# level_one_progress FOLDER: level 1's progress as a start of the game would load it from FOLDER.
level_one_progress() { "$SOLVE_FIXTURE" progress "$1" | sed -n 's/^PROGRESS //p'; }

# enter_level_one: Return until the game logs that level 1 has started (the first opens the grid;
# a press made while a screen is appearing may be lost, and one in play does nothing).
enter_level_one() {
  local end=$((SECONDS + LIMIT))
  until grep -q "> Level 1 started$" "$LOG"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    press_key "$ID" Return
    wait_for_log "$LOG" "> Level 1 started" 1 && return 0
  done
}

# solve_stage_one: from the title, starts level 1 and solves its first stage (the stage is tried
# again after a restart should a tap be lost); returns once the game logs the solve.
solve_stage_one() {
  enter_level_one || fail "Enter, Enter did not start level 1"
  for attempt in 1 2 3; do
    play "$SOLVE_STEPS" && wait_for_log "$LOG" "> Stage 1 of level 1 solved" 5 && return 0
    [ "$attempt" = 3 ] && fail "the first stage of level 1 was not solved"
    restart_stage
  done
}

# save_offset_528: level 1's progress as the save file itself holds it (entry 30 of the progress
# table, in the first checksum group: 416 + 4 x 28), read by hand.
save_offset_528() { od -An -t d4 -j 528 -N 4 "$1" 2>/dev/null | tr -d ' '; }
