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
read -r _ LEVEL SKIPS KEYS <<<"$("$FIXTURE" "$WORK" | grep '^FALL ')"
[ -n "${KEYS:-}" ] || fail "fall_fixture found no stage with a hole in reach"

probe() { "$PROBE" "$SHOT" "${@:2}" | awk -v w="$1" '$1 == w { $1 = ""; sub(/^ /, ""); print }'; }
tap() {
  xdotool windowfocus --sync "$ID" 2>/dev/null || xdotool windowfocus "$ID"
  xdotool keydown "$1"
  sleep 0.06
  xdotool keyup "$1"
}
# The push count in the top right corner shows only in play.
in_play() { [ "$(probe near --region 740 0 60 40 --near 120 210 255 60)" -gt 20 ]; }
# Amber warning ink on the line below the count: the short "Z to climb out" stays right of x 600,
# where the longer warnings reach further left.
warning_ink() { probe near --region "$1" 50 "$2" 24 --near 255 200 90 50; }

start_at_title
for attempt in 1 2 3; do
  press_key "$ID" Return
  sleep 1
  press_key "$ID" Return
  sleep 1.5
  shoot "play-$attempt"
  in_play && break
  [ "$attempt" = 3 ] && fail "Enter, Enter from the title did not start level $LEVEL"
done

for _ in $(seq "$SKIPS"); do
  tap x
  sleep 1
done
for key in $KEYS; do
  tap "$key"
  sleep 0.35
done
sleep 1
shoot fallen
[ "$(warning_ink 600 200)" -gt 50 ] || fail "no warning after the fall into the hole (level $LEVEL, keys $KEYS)"
[ "$(warning_ink 300 300)" -lt 10 ] || fail "the warning after a fall is not 'Z to climb out'"

tap z
sleep 1
shoot restarted
[ "$(warning_ink 300 500)" -lt 10 ] || fail "the warning stayed after Z"

quit_with_f4 "$ID" "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"
echo PASS
