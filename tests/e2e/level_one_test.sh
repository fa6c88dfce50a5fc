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

# play STEPS: for each letter, holds its arrow for a few updates, shorter than one step (a step
# lasts at least 0.22 s of real time, so the key is up before the player could start a second one),
# then waits until the player has come to rest, so each letter is at most one walk or push. One
# xdotool run times the whole sequence: a process started per key press can start late on a busy
# machine and hold the key too long.
play() {
  local args=() key i
  for ((i = 0; i < ${#1}; i++)); do
    case ${1:i:1} in U) key=Up ;; R) key=Right ;; D) key=Down ;; L) key=Left ;; *) fail "bad step ${1:i:1}" ;; esac
    args+=(keydown "$key" sleep 0.1 keyup "$key" sleep 0.35)
  done
  xdotool "${args[@]}"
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

# A key press can still be lost on a machine too busy to poll in time; then the stage is not
# solved, and undo, pressed more often than the allowance, takes every push back and restarts it.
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
    play "$steps"
    stage_left "$before" && break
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
[ "$progress" = "$LEVEL_COMPLETE" ] || fail "level 1's progress in the save is $progress, not $LEVEL_COMPLETE"
echo PASS
