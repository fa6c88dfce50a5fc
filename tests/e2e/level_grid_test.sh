# "Start Game" on the title opens the level grid: on a fresh profile the board settles with level
# 1's open tile in the middle and the yellow cursor ring around it; Right moves the cursor onto a
# locked level (the board glides, so the middle tile turns locked) and Escape returns to the title.
# Each state is checked on an F10 screenshot of the running game.
. "$(dirname "$0")/lib.sh"
need_probe

link_game_into_work

# The selected tile's face (the ring around it is in lib.sh), sampled at its upper left.
FACE_POINT="376 372"

# Colour tests on "r g b" lines.
is_open_face() { awk '{ exit !($3 > $1 + 60) }'; }
is_locked_face() { awk '{ d = $1 - $3; if (d < 0) d = -d; exit !(d < 40 && $1 > 40) }'; }

# The board settled on a locked tile in the middle, the ring still around it.
settled_on_locked() { ring_shows && pixels $FACE_POINT | is_locked_face; }
ring_gone() { ! ring_shows; }

start_at_title

open_grid || fail "Enter on the title did not open the level grid (see the ring pixels: $(pixels $RING_POINTS | tr '\n' ' '))"
# The ring shows while the board still zooms in; the tile's face settles a moment later.
settled_on_open() { ring_shows && pixels $FACE_POINT | is_open_face; }
shoot_until "$LIMIT" grid settled_on_open || fail "level 1's tile is not open: $(pixels $FACE_POINT)"

press_key "$ID" Right
shoot_until "$LIMIT" moved settled_on_locked ||
  fail "the cursor did not settle on level 4's locked tile: ring $(pixels $RING_POINTS | tr '\n' ' '), face $(pixels $FACE_POINT)"

press_key "$ID" Escape
shoot_until "$LIMIT" title ring_gone || fail "Escape did not leave the level grid"
grep -q "Farewell" "$LOG" && fail "Escape on the grid quit the game"

quit_with_f4 "$ID" "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"
echo PASS
