# Hint and redo in the real window, on stage 0 of a fresh profile: H shows the hint (its arrow on
# the block to push, yellow on the board) and writes it to the log as the steps from the player's
# cell; undo and then Y redo the hinted push; then following the hints push by push solves the
# stage, which advances to the next.
. "$(dirname "$0")/lib.sh"
need_probe
link_game_into_work

band_colour() { probe mean --region 100 0 600 90; }
band_left() { [ "$(band_colour)" != "$1" ]; }
hints() { grep -c '^Hint: stage 0 from' "$LOG"; }
# The arrow's yellow (255 230 60) on the cell at (X, Y).
arrow_on() { [ "$(probe near --region $(($(cell_x "$1") - 16)) $(($(cell_y "$2") - 24)) 32 32 --near 255 230 60 40)" -gt 20 ]; }
# The push count and the board, as a screenshot shows them.
board() { probe mean --region 0 100 800 500; }

# hint: presses H until a new hint line is in the log, and reads it into FROM_X, FROM_Y, STEPS and
# LEFT (the pushes to the end).
hint() {
  local before line
  before=$(hints)
  for _ in 1 2 3; do
    press_key "$ID" h
    wait_for_log_count "$before" && break
  done
  [ "$(hints)" -gt "$before" ] || fail "H gave no hint"
  line=$(grep '^Hint: stage 0 from' "$LOG" | tail -n 1)
  read -r FROM_X FROM_Y STEPS LEFT <<<"$(echo "$line" | awk '{ print $5, $6, $8, $10 }')"
}
wait_for_log_count() {
  for _ in $(seq 100); do
    [ "$(hints)" -gt "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
board_is() { [ "$(board)" = "$1" ]; }
# settled_board: screenshots until two in a row show the same board, left in BOARD.
settled_board() {
  local previous=
  for _ in $(seq 20); do
    shoot board
    BOARD=$(board)
    [ "$BOARD" = "$previous" ] && return 0
    previous=$BOARD
  done
  fail "the board never settled"
}
# The cell a hint's push is made on (its last step's), and the cell the push starts from.
push_cell() { walk_steps "${#STEPS}"; }
push_start() { walk_steps $((${#STEPS} - 1)); }
walk_steps() {
  local x=$FROM_X y=$FROM_Y i
  for ((i = 0; i < $1; i++)); do
    case ${STEPS:i:1} in U) y=$((y - 1)) ;; R) x=$((x + 1)) ;; D) y=$((y + 1)) ;; L) x=$((x - 1)) ;; esac
  done
  echo "$x $y"
}

start_at_title
start_level stage_zero_shows || fail "Enter, Enter from the title did not start level 1"
before=$(band_colour)

# The first hint: the arrow stands on the block the push moves.
hint
[ "$FROM_X $FROM_Y" = "$START_X $START_Y" ] || fail "the first hint starts from $FROM_X $FROM_Y"
read -r BLOCK_X BLOCK_Y <<<"$(push_cell)"
shoot_until 5 hint arrow_on "$BLOCK_X" "$BLOCK_Y" || fail "no arrow on the block at $BLOCK_X $BLOCK_Y"

# Redo: make the hinted push, undo it, redo it; the board comes back as the push left it.
play "$STEPS" || fail "the walk to the first hinted push went astray"
shoot_until 5 pushed player_at "$BLOCK_X" "$BLOCK_Y" || fail "the first hinted push was not made"
settled_board
pushed=$BOARD
cp "$SHOT" "$WORK/pushed-board.png"
read -r PUSH_X PUSH_Y <<<"$(push_start)"
press_key "$ID" z
shoot_until 5 undone player_at "$PUSH_X" "$PUSH_Y" || fail "undo did not take the push back"
settled_board
# Pixels, not the mean colour: a block moved back can leave the mean as it was.
[ "$(probe differs --region 0 100 800 500 --differs "$WORK/pushed-board.png")" -gt 100 ] ||
  fail "the board after undo is the board after the push"
press_key "$ID" y
shoot_until 5 redone player_at "$BLOCK_X" "$BLOCK_Y" || fail "redo did not make the push again"
shoot_until 5 redone board_is "$pushed" || fail "the board after redo is not the board after the push"

# The rest, push by push from the hints.
for _ in $(seq 8); do
  hint
  last=$LEFT
  play "$STEPS" || fail "the walk to a hinted push went astray"
  if [ "$last" = 1 ]; then
    shoot_until 20 solved band_left "$before" || fail "the last hinted push did not solve stage 0"
    quit_with_f4 "$ID" "$PID"
    PID=
    echo PASS
    exit 0
  fi
done
fail "the hints did not lead to the end of stage 0"
