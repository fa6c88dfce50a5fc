# The real game's window destroyed from outside (`xdotool windowclose`, as a tool or a crashed
# window manager does it) while its start-up save is still being written: the game ends through
# its normal exit, with status 0, no X error, and both files written whole.
. "$(dirname "$0")/lib.sh"

link_game_into_work
start_at_title
# The start-up save runs over the title's first second: it is still under way.
xdotool windowclose "$ID" || fail "xdotool could not destroy the window"
wait_for_exit "$PID"
PID=
ERR=${LOG%.txt}-err.txt
grep -q "X Error" "$ERR" && fail "the game ended on an X error"
[ "$STATUS" = 0 ] || fail "exit status $STATUS after its window was destroyed"
grep -q "Farewell happy gamer" "$LOG" || fail "the game did not end through its normal exit"
[ "$(stat -c %s "$WORK/Settings.sav" 2>/dev/null)" = 4496 ] || fail "Settings.sav is not whole"
[ "$(stat -c %s "$WORK/Save_576_Plintor_2.sav" 2>/dev/null)" = 90788 ] ||
  fail "the save file is not whole"
echo PASS
