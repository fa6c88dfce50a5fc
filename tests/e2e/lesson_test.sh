# A new player's first start of level 1 opens the lesson, played by keys in the real window: the
# first room solved by three pushes up (every block with room moves), the second by five pushes
# left (the wall and a block hold the others back), in the third a step left falls into a hole,
# Z climbs out (the stage restarts) and four pushes right solve it; level 1 follows. The records
# file remembers the finished lesson: after a restart level 1 opens straight away.
. "$(dirname "$0")/lib.sh"
need_probe

link_game_into_work
# Amber warning ink below the push count, as after any fall.
fallen_warning_shows() { [ "$(probe near --region 600 50 200 24 --near 255 200 90 50)" -gt 50 ]; }
at_start() { player_at "$START_X" "$START_Y"; }
level_one_shows() { ! lesson_shows && stage_zero_shows; }

# play_room STEPS: the room's steps from the start, once more from a restart if a step was missed.
play_room() {
  for attempt in 1 2; do
    play "$1" && return 0
    [ "$attempt" = 2 ] && return 1
    restart_stage
  done
}

# solved_into NAME TEST KEY X Y: waits for what follows the room just played (TEST); a busy
# machine can miss the last, unchecked press, so KEY is pressed again while the player still
# stands on (X, Y), the cell of the room's last push.
solved_into() {
  for _ in 1 2 3; do
    shoot_until 6 "$1" "$2" && return 0
    player_at "$4" "$5" && tap "$3"
  done
  return 1
}

start_at_title
open_grid || fail "Enter on the title did not open the level grid"
press_key "$ID" Return
shoot_until 6 lesson lesson_shows || fail "level 1 on a new profile did not open the lesson"

play_room UUU || fail "the first room's pushes up did not go as planned"
solved_into room2 at_start Up 12 8 || fail "the first room was not solved (no second room)"
lesson_shows || fail "the second room lost the lesson's caption"

play_room LLLLL || fail "the second room's pushes left did not go as planned"
solved_into room3 at_start Left 8 10 || fail "the second room was not solved (no third room)"

play L || fail "no step left in the third room"
shoot_until 5 fallen fallen_warning_shows || fail "a step left in the third room did not fall into the hole"
press_key "$ID" z
shoot_until 5 climbed at_start || fail "Z did not take the player out of the hole"
play_room RRRR || fail "the third room's pushes right did not go as planned"
solved_into level1 level_one_shows Right 15 10 || fail "level 1 did not follow the finished lesson"

quit_with_f4 "$ID" "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"
RECORDS=$WORK/Records_576_Plintor_2.sav
[ -f "$RECORDS" ] || fail "no records file after the lesson"
# Ints: the file's mark, the stage count, then the lesson's state (1 finished).
[ "$(od -An -t d4 -j 8 -N 4 "$RECORDS" | tr -d ' ')" = 1 ] || fail "the records file does not hold the finished lesson"

start_at_title
open_grid || fail "Enter on the title did not open the level grid after the restart"
press_key "$ID" Return
shoot_until 6 level level_or_lesson stage_zero_shows || fail "level 1 did not start after the restart"
lesson_shows && fail "the finished lesson was shown again"
quit_with_f4 "$ID" "$PID"
PID=
echo PASS
