# The real game, played: Enter on the title opens the level grid, Enter on the grid starts level 1,
# and stage 0 is drawn (its walls, background and display); Down then Right walks the player under
# the block at (13, 11) and pushes it one cell right, a push stage 0 cannot spare, so the warning
# "No way out from here" appears; Z undoes the push and the warning goes. Then a quick tap sequence
# of stage 0's solution solves it, stage 1 loads, F4 quits, and a second start shows level 1 with
# one stage done on the grid. Each state is checked on an F10 screenshot.
. "$(dirname "$0")/lib.sh"
need_probe

link_game_into_work

# Stage 0 on the 800 x 600 canvas: cells are 32 wide from x 16 and rows 24 apart from y 128. Its
# background is (112, 112, 80) and its walls are the yellow bricks of tile sheet 17.
BACKGROUND="112 112 80"
cell_x() { echo $((16 + 32 * $1)); }
cell_y() { echo $((128 + 24 * $1)); }

# probe WANT [options]: the value of one line of shotprobe's report on the last screenshot.
probe() { "$PROBE" "$SHOT" "${@:2}" | awk -v w="$1" '$1 == w { $1 = ""; sub(/^ /, ""); print }'; }
# tap KEY: a press of a few frames, shorter than one step (13 frames), so the player moves one cell.
tap() {
  xdotool windowfocus --sync "$ID" 2>/dev/null || xdotool windowfocus "$ID"
  xdotool keydown "$1"
  sleep 0.06
  xdotool keyup "$1"
}
# Pixels of the background colour in the 16 x 16 square around the centre of cell (x, y).
background_in_cell() { probe near --region $(($(cell_x "$1") - 8)) $(($(cell_y "$2") - 8)) 16 16 --near $BACKGROUND 12; }

start_at_title

# Enter opens the grid, Enter again starts level 1 (its tile is selected on a fresh profile). A
# press made while a screen is still appearing may be missed, so the pair is tried again until
# the stage's plain background fills the band above the board.
in_play() { [ "$(probe near --region 100 0 600 90 --near $BACKGROUND 12)" -gt 50000 ]; }
# The grid's line for the selected level, bottom right: "Level 1" on a fresh profile, longer once
# a stage is done. Light pixels where only the longer line reaches:
level_line_ink() { probe near --region 420 572 300 24 --near 255 255 255 40; }
for attempt in 1 2 3; do
  press_key "$ID" Return
  sleep 1
  shoot "grid-fresh"
  FRESH_LINE=$(level_line_ink)
  press_key "$ID" Return
  sleep 1.5
  shoot "play-$attempt"
  in_play && break
  [ "$attempt" = 3 ] && fail "Enter, Enter from the title did not start stage 0 (band colour $(probe mean --region 100 0 600 90))"
done

# The board is drawn: walls fill the left edge, with many colours, and the display's push count
# stands in the top right corner on its dark disc.
[ "$(probe colours)" -gt 100 ] || fail "only $(probe colours) colours on the play screen"
[ "$(probe near --region 0 150 60 400 --near $BACKGROUND 12)" -lt 1000 ] || fail "no walls along the left edge"
[ "$(probe near --region 740 0 60 40 --near 120 210 255 60)" -gt 20 ] || fail "no push count in the corner"
# The warning line hangs below the count, in amber on a dark plate.
warning_ink() { probe near --region 300 50 500 24 --near 255 200 90 50; }
[ "$(warning_ink)" -lt 10 ] || fail "a warning shows at the start of the stage"
[ "$(background_in_cell 13 11)" -lt 200 ] || fail "no block at (13, 11)"
[ "$(background_in_cell 14 11)" -gt 200 ] || fail "cell (14, 11) is not open floor"

# Down, then Right pushes the block one cell right, and the player takes its place.
tap Down
sleep 0.5
tap Right
sleep 0.8
shoot pushed
[ "$(background_in_cell 14 11)" -lt 200 ] || fail "the block did not arrive at (14, 11)"
[ "$(background_in_cell 13 11)" -lt 200 ] || fail "the player did not step into (13, 11)"
[ "$(background_in_cell 12 11)" -gt 200 ] || fail "the player is still at (12, 11)"
[ "$(warning_ink)" -gt 100 ] || fail "no warning after a push that loses the stage"

# Z takes the push back: the block stands at (13, 11) again and (14, 11) is open floor.
tap z
sleep 0.5
shoot undone
[ "$(background_in_cell 13 11)" -lt 200 ] || fail "the block is not back at (13, 11)"
[ "$(background_in_cell 14 11)" -gt 200 ] || fail "the block is still at (14, 11) after undo"
[ "$(warning_ink)" -lt 10 ] || fail "the warning stayed after the undo"

# Stage 0's solution (the solver's five pushes and the walks between them) as quick taps of 60 ms,
# each starting about 0.3 s after the last, so a tap often starts or ends while the last step
# (0.22 s, a frame more on a busy machine) still runs. Taps faster than steps would overwrite the
# one press the game keeps.
tap Up
sleep 0.5
for key in Up Up Up Up Up Up Up Up Right Right Up Left Left Left Left Right Right Right \
           Down Down Down Down Right Right Right Right Right Right Right Up Up Up; do
  tap "$key"
  sleep 0.22
done
sleep 3.5
shoot stage1
in_play && fail "stage 0 was not solved by the tap sequence (stage 1 did not load)"

quit_with_f4 "$ID" "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"

# A second start: level 1 on the grid now reads as one stage done.
start_at_title
for attempt in 1 2 3; do
  press_key "$ID" Return
  sleep 1.5
  shoot "grid-after-$attempt"
  [ "$(level_line_ink)" -gt $((FRESH_LINE + 50)) ] && break
  [ "$attempt" = 3 ] && fail "level 1 does not show a stage done after F4 (line ink $(level_line_ink), fresh $FRESH_LINE)"
done

quit_with_f4 "$ID" "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"
echo PASS
