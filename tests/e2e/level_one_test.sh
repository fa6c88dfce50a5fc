# Level 1 played in the real window from the stage certificates: Enter, Enter starts level 1 on a
# fresh profile, each of its four stages is solved by pressing the arrow keys of its certificate
# (game/stages/solutions.txt) one step at a time, the stage advances after its celebration, the
# end banner returns the game to the level grid, and the save written at F4 holds level 1 complete.
. "$(dirname "$0")/lib.sh"
need_probe

CERTIFICATES=$(dirname "$0")/../../game/stages/solutions.txt
[ -f "$CERTIFICATES" ] || fail "no certificates at $CERTIFICATES"
SAVE=$WORK/Save_576_Plintor_2.sav
# Level 1's record: progress table entry 10 + 20 x 1, in the save's first group of 37 entries.
PROGRESS_OFFSET=$((416 + 4 * (30 - 2)))
LEVEL_COMPLETE=5
# Stage 0's background colour, which fills the band above the board.
STAGE_ZERO_BACKGROUND="112 112 80"

link_game_into_work

probe() { "$PROBE" "$SHOT" "${@:2}" | awk -v w="$1" '$1 == w { $1 = ""; sub(/^ /, ""); print }'; }
band_colour() { probe mean --region 100 0 600 90; }

# Cells on the 800 x 600 canvas: 32 wide from x 16, rows 24 apart from y 128 (centres). The
# player's red cap shows in the 24 x 24 square just above the centre of its cell.
player_at() {
  local left=$((16 + 32 * $1 - 12)) top=$((128 + 24 * $2 - 30))
  [ "$(probe near --region "$left" "$top" 24 24 --near 200 40 40 60)" -gt 20 ]
}

# press KEY: holds the key for a few updates, shorter than one step (a step lasts at least 0.22 s
# of real time), in one xdotool run, then waits for the player to come to rest.
press() { xdotool keydown "$1" sleep 0.08 keyup "$1" sleep 0.4; }

# play STEPS: presses the arrow of each letter and checks on a screenshot that the player stands
# where the step leads. A busy machine can miss a short press; then the press is repeated. Any
# other surprise (a step taken twice) fails, and the stage is restarted. The last step solves the
# stage, and the celebrating player hops: whether it landed shows as the stage leaving.
play() {
  local x=12 y=10 i key dx dy tries last=$((${#1} - 1))
  for ((i = 0; i <= last; i++)); do
    case ${1:i:1} in
      U) key=Up dx=0 dy=-1 ;; R) key=Right dx=1 dy=0 ;;
      D) key=Down dx=0 dy=1 ;; L) key=Left dx=-1 dy=0 ;;
      *) fail "bad step ${1:i:1}" ;;
    esac
    [ "$i" = "$last" ] && { press "$key"; return 0; }
    for tries in 1 2 3 4; do
      press "$key"
      shoot step
      player_at $((x + dx)) $((y + dy)) && break
      player_at "$x" "$y" || return 1
    done
    x=$((x + dx)) y=$((y + dy))
    player_at "$x" "$y" || return 1
  done
}

# stage_left BEFORE: waits (the celebration lasts 120 updates, longer on a busy machine) until the
# band above the board no longer shows the colour BEFORE: the next stage, or the end banner.
stage_left() {
  for _ in $(seq 15); do
    sleep 1
    shoot wait
    [ "$(band_colour)" != "$1" ] && return 0
  done
  return 1
}

# Undo, pressed more often than the allowance, takes every push back and restarts the stage.
restart_stage() {
  for _ in $(seq 12); do
    press_key "$ID" z
    sleep 0.2
  done
  sleep 0.5
}

start_at_title

in_play() { [ "$(probe near --region 100 0 600 90 --near $STAGE_ZERO_BACKGROUND 12)" -gt 50000 ]; }
for attempt in 1 2 3; do
  press_key "$ID" Return
  sleep 1
  press_key "$ID" Return
  sleep 1.5
  shoot "start-$attempt"
  in_play && break
  [ "$attempt" = 3 ] && fail "Enter, Enter from the title did not start level 1"
done

for stage in 0 1 2 3; do
  steps=$(awk -v s="$stage" '$1 == s { print $2 }' "$CERTIFICATES")
  [ -n "$steps" ] || fail "no certificate for stage $stage"
  shoot "stage-$stage"
  before=$(band_colour)
  for attempt in 1 2; do
    xdotool windowfocus --sync "$ID" 2>/dev/null || xdotool windowfocus "$ID"
    play "$steps" && stage_left "$before" && break
    [ "$attempt" = 2 ] && fail "stage $stage was not solved by its certificate ($steps)"
    restart_stage
  done
done

# The banner holds for 120 updates and falls away; the grid then queues a save, which F4 finishes.
sleep 5
shoot grid
quit_with_f4 "$ID" "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"
[ -f "$SAVE" ] || fail "no save file"
progress=$(od -An -t d4 -j "$PROGRESS_OFFSET" -N4 "$SAVE" | tr -d ' ')
[ "$progress" = "$LEVEL_COMPLETE" ] ||
  fail "level 1's progress in the save is $progress, not $LEVEL_COMPLETE"
echo PASS
