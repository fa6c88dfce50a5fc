# The real game tells a fallen player how to get out: on a profile made by fall_fixture (a level
# open whose stage has a hole in walking reach of the start), Enter on the title and on the grid
# starts that level, X skips to the stage, the arrows walk the player into the hole, and the
# warning "Z to climb out" shows below the push count; Z restarts the stage and the warning goes.
# Each state is checked on an F10 screenshot.
. "$(dirname "$0")/lib.sh"
need_probe

FIXTURE=$(dirname "$GAME")/tests/fall_fixture
[ -x "$FIXTURE" ] || fail "no fall_fixture at $FIXTURE"
link_game_into_work
read -r _ LEVEL SKIPS STEPS <<<"$("$FIXTURE" "$WORK" | grep '^FALL ')"
[ -n "${STEPS:-}" ] || fail "fall_fixture found no stage with a hole in reach"

# Amber warning ink on the line below the count: the short "Z to climb out" stays right of x 600,
# where the longer warnings reach further left.
warning_ink() { probe near --region "$1" 50 "$2" 24 --near 255 200 90 50; }
warning_shows() { [ "$(warning_ink 600 200)" -gt 50 ]; }
# Z restarts the stage: the player stands on the start again, and no warning shows.
restarted() { [ "$(warning_ink 300 500)" -lt 10 ] && player_at "$START_X" "$START_Y"; }

start_at_title
start_level push_count_shows || fail "Enter, Enter from the title did not start level $LEVEL"

for skip in $(seq "$SKIPS"); do
  press_key "$ID" x
  wait_for_count "Stage $((skip + 1)) of level $LEVEL" 0 || fail "X did not skip to stage $((skip + 1))"
done
for attempt in 1 2; do
  play "$STEPS" && shoot_until "$LIMIT" fallen warning_shows && break
  [ "$attempt" = 2 ] && fail "no warning after the fall into the hole (level $LEVEL, steps $STEPS)"
  restart_stage
done
[ "$(warning_ink 300 300)" -lt 10 ] || fail "the warning after a fall is not 'Z to climb out'"

press_key "$ID" z
shoot_until "$LIMIT" restarted restarted || fail "Z did not restart the stage, or the warning stayed"

quit_with_f4 "$ID" "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"
echo PASS
