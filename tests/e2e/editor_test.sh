# Making a stage in the real window: from the title's "Make a Stage", a small room is drawn with
# the mouse alone (walls by dragging, the pieces chosen on the palette and clicked in), the editor
# proves it ("Least 2 pushes" in the log), a typed name saves it as a level file that matches a
# file written here by hand, and "Play a File" then lists it, plays it, and two taps of Right
# solve it.
. "$(dirname "$0")/lib.sh"
need_probe
link_game_into_work

# The editor's board at 800 x 600: cells 25.76 wide from x 20.88, rows 19.32 apart from y 96.88;
# the palette's rows 34 apart from y 110, at x 722.
cell_px() { awk -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", 20.88 + 25.76 * x, 96.88 + 19.32 * y }'; }
point() { xdotool mousemove --window "$ID" $(cell_px "$1" "$2"); }
# The editor logs each cell a stroke of the mouse reaches ("Stroke to X Y"), each piece chosen
# ("Piece N") and the name as it is typed ("Name ..."): each input waits for its line.
# seen LINE BEFORE: waits for one more line LINE than BEFORE.
seen() { wait_for_count "$1" "$2" || fail "the game never logged '$1'"; }
# pick N: clicks the palette's row of piece N (1 Wall ... 7 Start).
pick() {
  local before
  before=$(log_count "Piece $1")
  xdotool mousemove --window "$ID" 722 $((110 + 34 * ($1 - 1))) click 1
  seen "Piece $1" "$before"
}
# drag X0 Y0 X1 Y1: the left button held from one cell to another; it is let go once the game
# has seen the stroke reach the far end.
drag() {
  local before
  before=$(log_count "Stroke to $1 $2")
  point "$1" "$2"
  xdotool mousedown 1
  seen "Stroke to $1 $2" "$before"
  before=$(log_count "Stroke to $3 $4")
  point "$3" "$4"
  seen "Stroke to $3 $4" "$before"
  xdotool mouseup 1
}
click_cell() {
  local before
  before=$(log_count "Stroke to $1 $2")
  point "$1" "$2"
  xdotool click 1
  seen "Stroke to $1 $2" "$before"
}
start_at_title
# "Make a Stage" is the seventh of eight rows: the first click selects it, the second opens it.
xdotool mousemove --window "$ID" 200 549 click 1
settle
xdotool click 1
wait_for_log "$LOG" "Stage editor opened" || fail "the title's 'Make a Stage' did not open the editor"

# A box of walls from (3, 3) to (8, 10); blocks in column 5 and targets in column 7 on rows 5 to 8;
# the start at (4, 5). Each push right moves every block one cell on: two pushes solve it.
focus "$ID"
drag 3 3 8 3
drag 8 3 8 10
drag 8 10 3 10
drag 3 10 3 3
pick 4
for y in 5 6 7 8; do click_cell 5 "$y"; done
pick 5
for y in 5 6 7 8; do click_cell 7 "$y"; done
pick 7
click_cell 4 5
wait_for_log "$LOG" "Stage editor: Least 2 pushes - allowance 4" ||
  fail "no verdict of least 2 pushes: $(grep 'Stage editor:' "$LOG" | tail -n 1)"
shoot editor

# S, a name typed, Enter: saved in the Levels folder beside the game.
before=$(log_count "Name ")
press_key "$ID" s
seen "Name " "$before"
name=
for key in b o x space r o w; do
  case $key in space) name="$name " ;; *) name="$name${key^^}" ;; esac
  before=$(log_count "Name $name")
  press_key "$ID" "$key"
  seen "Name $name" "$before"
done
press_key "$ID" Return
SAVED=$WORK/Levels/BOX_ROW.txt
wait_for_log "$LOG" "Stage editor: Saved $SAVED" || fail "the stage was not saved"
{
  echo "; BOX ROW"
  floor_row="#                       #"
  printf '%s\n' "#########################" "$floor_row" "$floor_row" \
    "#  ######               #" "#  #    #               #" "#  #@$ .#               #" \
    "#  # $ .#               #" "#  # $ .#               #" "#  # $ .#               #" \
    "#  #    #               #" "#  ######               #"
  for _ in $(seq 8); do echo "$floor_row"; done
  echo "#########################"
} >"$WORK/expected.txt"
cmp -s "$SAVED" "$WORK/expected.txt" || fail "the saved file differs from the room drawn: $(diff "$SAVED" "$WORK/expected.txt")"

# Escape leaves (nothing unsaved); Up from "Make a Stage" is "Play a File", which lists the file.
press_key "$ID" Escape
settle
press_key "$ID" Up
press_key "$ID" Return
settle
press_key "$ID" Return
wait_for_log "$LOG" "Level file $SAVED: 1 levels" || fail "'Play a File' did not open the saved stage"
# The proven level's verdict shows green at the end of its row; Enter then plays it.
proven() { [ "$(probe near --region 480 82 300 28 --near 150 255 170 40)" -gt 100 ]; }
shoot_until 20 list proven || fail "the saved stage is not listed as proven"
press_key "$ID" Return
shoot_until 10 play push_count_shows || fail "Enter on the saved stage did not start play"
play RR || fail "the two pushes right were not taken"
wait_for_log "$LOG" "solved" 10 || fail "two pushes right did not solve the saved stage"
quit_with_f4 "$ID" "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"
echo PASS
