# Playing one's own way in the real window. The mouse: hovering over a floor cell marks the route,
# a click walks the player there, a click on the block beside the player pushes it, and the wheel
# takes the push back. Instant speed, set on the options screen: stage 0's certificate typed as
# taps far quicker than a normal step (which would drop most of them) solves the stage, and the
# speed is kept in the play records file. A level file of three levels named on the command line:
# its list shows the least pushes of the first, the second as unsolvable and why the third is no
# stage; Enter plays the first, Right solves it, the list shows the record, and Enter on the
# unsolvable one does not start play.
. "$(dirname "$0")/lib.sh"
need_probe

CERTIFICATES=$(dirname "$0")/../../game/stages/solutions.txt
STAGE_ZERO=$(awk '$1 == 0 { print $2 }' "$CERTIFICATES")
[ -n "$STAGE_ZERO" ] || fail "no certificate for stage 0"
RECORDS=$WORK/Files_576_Plintor_2.sav

link_game_into_work

background_in_cell() {
  probe near --region $(($(cell_x "$1") - 8)) $(($(cell_y "$2") - 8)) 16 16 --near $STAGE_ZERO_BACKGROUND 12
}
# The window is the 800 x 600 canvas, so canvas points are window pixels.
point_at_cell() { xdotool mousemove --window "$ID" "$(cell_x "$1")" "$(cell_y "$2")"; }
# The button is held for a few updates: the game samples it once per update.
click_cell() { focus "$ID"; point_at_cell "$1" "$2"; xdotool mousedown 1 sleep 0.1 mouseup 1; }
# The route's white marks stand on the floor cells between the player and the pointer.
route_marked() {
  [ "$(probe near --region $(($(cell_x 9) - 8)) $(($(cell_y 10) - 8)) 16 16 --near 255 255 255 80)" -gt 10 ]
}
# After the push the block stands on (14, 11), the player on (13, 11), and (12, 11) is open.
block_pushed() { [ "$(background_in_cell 14 11)" -lt 200 ] && [ "$(background_in_cell 12 11)" -gt 200 ]; }
block_back() { [ "$(background_in_cell 13 11)" -lt 200 ] && [ "$(background_in_cell 14 11)" -gt 200 ]; }
stage_zero_gone() { ! stage_zero_shows; }
at() { player_at "$1" "$2"; }

# ===== The mouse
start_at_title
start_level stage_zero_shows || fail "Enter, Enter from the title did not start stage 0"
focus "$ID"
point_at_cell 6 10
shoot_until 5 hover route_marked || fail "hovering over (6, 10) marks no route"
click_cell 6 10
shoot_until 8 walked at 6 10 || fail "a click on (6, 10) did not walk the player there"
click_cell 12 11
shoot_until 8 walked-back at 12 11 || fail "a click on (12, 11) did not walk the player there"
click_cell 13 11
shoot_until 5 pushed block_pushed || fail "a click on the block beside the player did not push it:" \
  "cells 12-14 $(background_in_cell 12 11) $(background_in_cell 13 11) $(background_in_cell 14 11)"
focus "$ID"
xdotool click 4
shoot_until 5 undone block_back || fail "the wheel did not take the push back:" \
  "cells 13-14 $(background_in_cell 13 11) $(background_in_cell 14 11)"
quit_with_f4 "$ID" "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"

# ===== Instant speed
start_at_title
# Title: "Start Game", name, "Options"; on the options screen "Back", "SFX Volume", "Music
# Volume", "Online Name", "Fullscreen", "Motion Reduction", then "Move Speed": Normal, Fast,
# Instant; back on the title, up to "Start Game".
for key in Down Down Return Down Down Down Down Down Down Return Return Escape Up Up; do
  press_key "$ID" "$key"
  settle
done
start_level stage_zero_shows || fail "Enter, Enter from the title did not start stage 0 after the options"
focus "$ID"
for attempt in 1 2 3; do
  # Each tap is down for 50 ms and the next follows 50 ms later: a normal step lasts 220 ms and
  # keeps only the latest press made during it.
  for ((i = 0; i < ${#STAGE_ZERO}; i++)); do
    case ${STAGE_ZERO:i:1} in U) key=Up ;; R) key=Right ;; D) key=Down ;; L) key=Left ;; esac
    xdotool keydown "$key" sleep 0.05 keyup "$key" sleep 0.05
  done
  shoot_until 8 solved stage_zero_gone && break
  # A busy machine can miss a tap; start the stage again.
  [ "$attempt" = 3 ] && fail "stage 0's certificate as quick taps did not solve it at instant speed"
  restart_stage
done
quit_with_f4 "$ID" "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"
[ -s "$RECORDS" ] || fail "no play records file after the speed was set"
# The length, the mark, the version, then the speed: 2, instant.
[ "$(od -An -t d4 -j 12 -N 4 "$RECORDS" | tr -d ' ')" = 2 ] || fail "the records file does not keep instant speed"

# ===== A level file
cat >"$WORK/three.txt" <<'LEVELS'
; One push
######
#@$.##
# $.##
# $.##
# $.##
######

; Walled off
#########
#@$$$$ ##
#      ##
#########
#....####
#########

; Too few blocks
#####
#@$.#
#####
LEVELS
LOG=$WORK/log-file.txt
ALSOFT_DRIVERS=null "$WORK/plintor2" "$WORK/three.txt" >"$LOG" 2>"${LOG%.txt}-err.txt" &
PID=$!
wait_for_log "$LOG" "Opened Window" || fail "no window opened with a level file"
ID=$(find_window "Plintor 2") || fail "no window titled 'Plintor 2'"
wait_for_log "$LOG" "Level file $WORK/three.txt: 3 levels" || fail "the level file was not read"
# The file is read before the data folder loads; keys pressed while loading go unseen.
wait_for_log "$LOG" "Loading took" || fail "loading never ended"

# Each row's verdict stands at its right end: green for a proven level, red for an unsolvable
# one, orange for a level that is no stage.
verdict_ink() { probe near --region 480 $((82 + 30 * $1)) 300 28 --near "$2" "$3" "$4" 40; }
list_shows() {
  [ "$(verdict_ink 0 150 255 170)" -gt 100 ] && [ "$(verdict_ink 1 255 130 110)" -gt 100 ] &&
    [ "$(verdict_ink 2 255 190 120)" -gt 100 ]
}
shoot_until 20 list list_shows || fail "the list does not show a proven, an unsolvable and a refused level:" \
  "$(verdict_ink 0 150 255 170) $(verdict_ink 1 255 130 110) $(verdict_ink 2 255 190 120)"
PROVEN_INK=$(verdict_ink 0 150 255 170)

press_key "$ID" Return
shoot_until 5 file-play push_count_shows || fail "Enter on the proven level did not start play"
press_key "$ID" Right
# The celebration, the banner, and back to the list, where the level shows its record.
recorded() { list_shows && [ "$(verdict_ink 0 150 255 170)" -gt $((PROVEN_INK + 50)) ]; }
shoot_until 20 record recorded || fail "after solving, the list does not show the record (ink $(verdict_ink 0 150 255 170), was $PROVEN_INK)"

# Enter on the unsolvable level leaves the list up.
press_key "$ID" Down
press_key "$ID" Return
settle
shoot still-list
list_shows || fail "Enter on the unsolvable level left the list"
quit_with_f4 "$ID" "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"
echo PASS
