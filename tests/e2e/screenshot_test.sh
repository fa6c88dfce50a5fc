# Holding F10 in the running game saves a PNG screenshot of the whole framebuffer beside the
# executable, named Screenshot_576_<date-time>.png.
. "$(dirname "$0")/lib.sh"

# A copy of the executable keeps the screenshot out of the build folder.
cp "$GAME" "$WORK/plintor2"
LOG=$WORK/log.txt
ALSOFT_DRIVERS=null "$WORK/plintor2" >"$LOG" 2>"${LOG%.txt}-err.txt" &
pid=$!
wait_for_log "$LOG" "Opened Window" || fail "no window opened"
id=$(find_window "Plintor 2") || fail "no window titled 'Plintor 2'"
press_key "$id" F10
wait_for_log "$LOG" "Saving Image - 800x600  to $WORK/Screenshot_576_" || fail "no screenshot logged"
quit_with_f4 "$id" "$pid"
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"

shot=$(ls "$WORK"/Screenshot_576_*.png 2>/dev/null | head -n 1)
[ -n "$shot" ] || fail "no Screenshot_576_*.png beside the executable"
# The PNG header holds the width and height as big-endian words at bytes 16 and 20.
size=$(od -An -tu1 -j16 -N8 "$shot" | awk '{print $3*256+$4 "x" $7*256+$8}')
[ "$size" = "800x600" ] || fail "screenshot is $size, not the 800x600 framebuffer"
grep -q "didn't work" "$LOG" && fail "a screenshot save failed"
echo PASS
