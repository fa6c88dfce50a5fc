# "Start Game" on the title opens the level grid: on a fresh profile the board settles with level
# 1's open tile in the middle and the yellow cursor ring around it; Right moves the cursor onto a
# locked level (the board glides, so the middle tile turns locked) and Escape returns to the title.
# Each state is checked on an F10 screenshot of the running game.
. "$(dirname "$0")/lib.sh"
need_probe

link_game_into_work

# On the 800 x 600 canvas the selected tile settles at (400, 390); its ring (radius 54) shows
# between the tile's edge (32) and the ring's; the tile's face is sampled at its upper left.
RING_POINTS="444 390 356 390 400 346 400 434"
FACE_POINT="376 372"

# pixels X Y [X Y ...]: one "r g b" line per point of the last screenshot.
pixels() {
  while [ $# -ge 2 ]; do
    "$PROBE" "$SHOT" --region "$1" "$2" 1 1 | awk '$1 == "mean" { print $2, $3, $4 }'
    shift 2
  done
}

# Colour tests on "r g b" lines.
is_ring() { awk '{ if (!($1 > 110 && $2 > 110 && $3 < $1 - 30)) bad = 1 } END { exit bad }'; }
is_open_face() { awk '{ exit !($3 > $1 + 60) }'; }
is_locked_face() { awk '{ d = $1 - $3; if (d < 0) d = -d; exit !(d < 40 && $1 > 40) }'; }

ring_shows() { pixels $RING_POINTS | is_ring; }

start_at_title

# The title's cursor starts on "Start Game". A press made while the title was still appearing
# may be missed, so Enter is tried again, but only while the grid is not showing.
for attempt in 1 2 3; do
  press_key "$ID" Return
  sleep 1.5
  shoot "grid-$attempt"
  ring_shows && break
  [ "$attempt" = 3 ] && fail "Enter on the title did not open the level grid (see the ring pixels: $(pixels $RING_POINTS | tr '\n' ' '))"
done
pixels $FACE_POINT | is_open_face || fail "level 1's tile is not open: $(pixels $FACE_POINT)"

press_key "$ID" Right
sleep 1.5
shoot moved
ring_shows || fail "the cursor ring left the middle of the screen"
pixels $FACE_POINT | is_locked_face || fail "level 4's tile is not locked: $(pixels $FACE_POINT)"

press_key "$ID" Escape
sleep 1
shoot title
ring_shows && fail "Escape did not leave the level grid"
grep -q "Farewell" "$LOG" && fail "Escape on the grid quit the game"

quit_with_f4 "$ID" "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"
echo PASS
