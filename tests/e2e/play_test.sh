# The real game, played: Enter on the title opens the level grid, Enter on the grid starts level 1,
# and stage 0 is drawn (its walls, background and display); Down then Right walks the player under
# the block at (13, 11) and pushes it one cell right, and Z undoes the push. Each state is checked
# on an F10 screenshot.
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
for attempt in 1 2 3; do
  press_key "$ID" Return
  sleep 1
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
[ "$(probe near --region 760 0 40 40 --near 100 200 255 70)" -gt 20 ] || fail "no push count in the corner"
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

# Z takes the push back: the block stands at (13, 11) again and (14, 11) is open floor.
tap z
sleep 0.5
shoot undone
[ "$(background_in_cell 13 11)" -lt 200 ] || fail "the block is not back at (13, 11)"
[ "$(background_in_cell 14 11)" -gt 200 ] || fail "the block is still at (14, 11) after undo"

quit_with_f4 "$ID" "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"
echo PASS
