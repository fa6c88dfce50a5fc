# The real game, played: Enter on the title opens the level grid, Enter on the grid starts level 1,
# and stage 0 is drawn (its walls, background and display); Down then Right walks the player under
# the block at (13, 11) and pushes it one cell right, a push stage 0 cannot spare, so the warning
# "No way out from here" appears; Z undoes the push and the warning goes. Then stage 0's solution,
# tapped while the steps run, solves it, stage 1 loads, F4 quits, and a second start shows level 1
# with one stage done on the grid. Each state is checked on an F10 screenshot.
. "$(dirname "$0")/lib.sh"
need_probe

link_game_into_work

# Pixels of the background colour in the 16 x 16 square around the centre of cell (x, y).
background_in_cell() {
  probe near --region $(($(cell_x "$1") - 8)) $(($(cell_y "$2") - 8)) 16 16 --near $STAGE_ZERO_BACKGROUND 12
}
# The grid's line for the selected level, bottom right: "Level 1" on a fresh profile, longer once
# a stage is done. Light pixels where only the longer line reaches:
level_line_ink() { probe near --region 420 572 300 24 --near 255 255 255 40; }
# The warning line hangs below the count, in amber on a dark plate.
warning_ink() { probe near --region 300 50 500 24 --near 255 200 90 50; }

# After Down, Right: the block at (14, 11), the player in its place and the warning up.
pushed() {
  [ "$(background_in_cell 14 11)" -lt 200 ] && [ "$(background_in_cell 13 11)" -lt 200 ] &&
    [ "$(background_in_cell 12 11)" -gt 200 ] && [ "$(warning_ink)" -gt 100 ]
}
# After Z: the block back at (13, 11), (14, 11) open floor, the player where the push started and
# no warning.
undone() {
  [ "$(background_in_cell 13 11)" -lt 200 ] && [ "$(background_in_cell 14 11)" -gt 200 ] &&
    player_at 12 11 && [ "$(warning_ink)" -lt 10 ]
}
stage_zero_gone() { ! stage_zero_shows; }

start_at_title
start_level stage_zero_shows ||
  fail "Enter, Enter from the title did not start stage 0 (band colour $(probe mean --region 100 0 600 90))"
FRESH_LINE=$(SHOT=$GRID_SHOT && level_line_ink)

# The board is drawn: walls (the yellow bricks of tile sheet 17) fill the left edge, with many
# colours, and the display's push count stands in the top right corner.
[ "$(probe colours)" -gt 100 ] || fail "only $(probe colours) colours on the play screen"
[ "$(probe near --region 0 150 60 400 --near $STAGE_ZERO_BACKGROUND 12)" -lt 1000 ] || fail "no walls along the left edge"
push_count_shows || fail "no push count in the corner"
[ "$(warning_ink)" -lt 10 ] || fail "a warning shows at the start of the stage"
[ "$(background_in_cell 13 11)" -lt 200 ] || fail "no block at (13, 11)"
[ "$(background_in_cell 14 11)" -gt 200 ] || fail "cell (14, 11) is not open floor"

# Down, then Right pushes the block one cell right, and the player takes its place.
play DR || fail "Down, Right did not walk and push"
shoot_until "$LIMIT" pushed pushed || fail "Down, Right did not push the block to (14, 11) with a warning:" \
  "cells 12-14 $(background_in_cell 12 11) $(background_in_cell 13 11) $(background_in_cell 14 11)," \
  "warning ink $(warning_ink)"

# Z takes the push back: the block stands at (13, 11) again and (14, 11) is open floor.
tap z
shoot_until "$LIMIT" undone undone || fail "Z did not undo the push:" \
  "cells 13-14 $(background_in_cell 13 11) $(background_in_cell 14 11), warning ink $(warning_ink)"

# Stage 0's solution (the solver's five pushes and the walks between them) from the start cell,
# one cell up: each tap comes while the step before still runs, and is kept for when it ends.
solved=$(log_count "Stage 1 of level 1 solved")
play UUUUUUUUURRULLLLRRRDDDDRRRRRRRUUU || fail "a tap of stage 0's solution brought no step"
wait_for_count "Stage 1 of level 1 solved" "$solved" || fail "stage 0 was not solved by its solution"
wait_for_count "Stage 2 of level 1" 0 || fail "stage 1 did not load"
shoot_until "$LIMIT" stage1 stage_zero_gone || fail "stage 0 still shows once stage 1 has loaded"

quit_with_f4 "$ID" "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"

# A second start: level 1 on the grid now reads as one stage done.
start_at_title
open_grid || fail "Enter on the title did not open the level grid after F4"
line_grown() { [ "$(level_line_ink)" -gt $((FRESH_LINE + 50)) ]; }
shoot_until "$LIMIT" grid-after line_grown ||
  fail "level 1 does not show a stage done after F4 (line ink $(level_line_ink), fresh $FRESH_LINE)"

quit_with_f4 "$ID" "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"
echo PASS
