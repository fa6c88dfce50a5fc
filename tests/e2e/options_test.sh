# The real game's options screen: opened from the title with the keyboard, one step Left on
# "SFX Volume" turns it from 7 to 6, Escape leaves and saves, and a second start keeps the 6 (its
# own start-up save writes the settings it loaded, so a lost value would come back as 7).
. "$(dirname "$0")/lib.sh"
need_probe

link_game_into_work

start() {
  LOG=$WORK/$1.txt
  ALSOFT_DRIVERS=null "$WORK/plintor2" >"$LOG" 2>"${LOG%.txt}-err.txt" &
  PID=$!
  ID=$(find_window "Plintor 2") || fail "no window titled 'Plintor 2' ($1)"
  # The first title frame exchanges scores once; keys pressed while that blocks would be lost.
  wait_for_log "$LOG" "Sending Highscores" || fail "the title menu never ran ($1)"
}

# step KEY: taps KEY and lets the screen it leads to settle before the next.
step() {
  press_key "$ID" "$1"
  settle
}

quit() {
  quit_with_f4 "$ID" "$PID"
  [ "$STATUS" = 0 ] || fail "exit status $STATUS after F4 ($1)"
}

# Settings id 0 (the effects volume) is the first int of the settings file.
sfx_volume() { od -An -t d4 -N4 "$WORK/Settings.sav" | tr -d ' '; }

start first
# Title: "Start Game", name, "Options": two rows down, then Enter.
step Down
step Down
step Return
# Options: "Back", then "SFX Volume".
step Down
step Left
step Escape
quit first
[ -f "$WORK/Settings.sav" ] || fail "no settings file after the first run"
[ "$(sfx_volume)" = 6 ] || fail "SFX volume in the settings file is $(sfx_volume), not 6"

start second
quit second
[ "$(sfx_volume)" = 6 ] || fail "after a second start the SFX volume is $(sfx_volume), not 6"
echo PASS
