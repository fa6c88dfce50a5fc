# The real game's options screen: opened from the title with the keyboard, one step Left on
# "SFX Volume" turns it from 7 to 6, Escape leaves and saves, and a second start keeps the 6 (its
# own start-up save writes the settings it loaded, so a lost value would come back as 7).
. "$(dirname "$0")/lib.sh"

link_game_into_work

start() {
  LOG=$WORK/$1.txt
  ALSOFT_DRIVERS=null "$WORK/plintor2" >"$LOG" 2>"${LOG%.txt}-err.txt" &
  PID=$!
  WINDOW=$(find_window "Plintor 2") || fail "no window titled 'Plintor 2' ($1)"
  # The first title frame exchanges scores once; keys pressed while that blocks would be lost.
  wait_for_log "$LOG" "Sending Highscores" 30 || fail "the title menu never ran ($1)"
  sleep 1
}

quit() {
  quit_with_f4 "$WINDOW" "$PID"
  [ "$STATUS" = 0 ] || fail "exit status $STATUS after F4 ($1)"
}

# Settings id 0 (the effects volume) is the first int of the settings file.
sfx_volume() { od -An -t d4 -N4 "$WORK/Settings.sav" | tr -d ' '; }

start first
# Title: "Start Game", name, "Options": two rows down, then Enter.
press_key "$WINDOW" Down
press_key "$WINDOW" Down
press_key "$WINDOW" Return
sleep 0.3
# Options: "Back", then "SFX Volume".
press_key "$WINDOW" Down
press_key "$WINDOW" Left
press_key "$WINDOW" Escape
sleep 1
quit first
[ -f "$WORK/Settings.sav" ] || fail "no settings file after the first run"
[ "$(sfx_volume)" = 6 ] || fail "SFX volume in the settings file is $(sfx_volume), not 6"

start second
quit second
[ "$(sfx_volume)" = 6 ] || fail "after a second start the SFX volume is $(sfx_volume), not 6"
echo PASS
