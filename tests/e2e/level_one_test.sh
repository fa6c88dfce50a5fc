# Level 1 played in the real window from the stage certificates: Enter, Enter starts level 1 on a
# fresh profile, each of its four stages is solved by pressing the arrow keys of its certificate
# (game/stages/solutions.txt), each stage gives way to the next after its celebration (checked
# once per stage on a screenshot), the end banner returns the game to the menus, where the
# nameless player is offered the name entry and Escape leaves it for the level grid, and the save
# written at F4 holds level 1 complete.
. "$(dirname "$0")/lib.sh"
need_probe

CERTIFICATES=$(dirname "$0")/../../game/stages/solutions.txt
[ -f "$CERTIFICATES" ] || fail "no certificates at $CERTIFICATES"
SAVE=$WORK/Save_576_Plintor_2.sav
# Level 1's record: progress table entry 10 + 20 x 1, in the save's first group of 37 entries.
PROGRESS_OFFSET=$((416 + 4 * (30 - 2)))
LEVEL_COMPLETE=5

link_game_into_work

band_colour() { probe mean --region 100 0 600 90; }
# band_left BEFORE: the band above the board no longer shows the colour BEFORE: the next stage,
# or the end banner.
band_left() { [ "$(band_colour)" != "$1" ]; }
# The name entry: its yellow to orange title at the top and its green cursor on the first slot.
name_entry_shows() {
  [ "$(probe near --region 230 15 340 35 --near 255 190 64 70)" -gt 1000 ] &&
    [ "$(probe near --region 165 275 30 20 --near 41 75 31 25)" -gt 400 ]
}

start_at_title
start_level stage_zero_shows || fail "Enter, Enter from the title did not start level 1"

# start_level's last screenshot shows stage 0; each stage's first shows the next.
before=$(band_colour)
for stage in 0 1 2 3; do
  steps=$(awk -v s="$stage" '$1 == s { print $2 }' "$CERTIFICATES")
  [ -n "$steps" ] || fail "no certificate for stage $stage"
  for attempt in 1 2; do
    solved=$(log_count "Stage $((stage + 1)) of level 1 solved")
    play "$steps" && wait_for_count "Stage $((stage + 1)) of level 1 solved" "$solved" && break
    [ "$attempt" = 2 ] && fail "stage $stage was not solved by its certificate ($steps)"
    restart_stage
  done
  [ "$stage" = 3 ] && break
  # The celebration lasts 120 updates, longer on a busy machine; then the next stage replaces
  # this one on the screen.
  wait_for_count "Stage $((stage + 2)) of level 1" 0 || fail "stage $((stage + 1)) never loaded"
  shoot_until "$LIMIT" "stage-$((stage + 1))" band_left "$before" || fail "stage $stage stayed on the screen"
  before=$(band_colour)
done

# The banner holds for 120 updates, sends play back to the menus, which queue a save that F4
# finishes, and falls away.
shoot_until "$LIMIT" name-entry name_entry_shows || fail "no name entry after the end banner"
settle
press_key "$ID" Escape
shoot_until "$LIMIT" grid ring_shows || fail "Escape on the name entry did not lead to the level grid"
quit_with_f4 "$ID" "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"
[ -f "$SAVE" ] || fail "no save file"
progress=$(od -An -t d4 -j "$PROGRESS_OFFSET" -N4 "$SAVE" | tr -d ' ')
[ "$progress" = "$LEVEL_COMPLETE" ] ||
  fail "level 1's progress in the save is $progress, not $LEVEL_COMPLETE"
echo PASS
