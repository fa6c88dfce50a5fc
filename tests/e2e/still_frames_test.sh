# A still screen is not drawn again: the frame stays on screen, the process leaves it alone, and
# the first frame after a key press is drawn and shown. What the window shows is read from the X
# server (windowshot), which asks the game for nothing; F10 would make it draw.
. "$(dirname "$0")/lib.sh"
need_probe
GRAB=$(dirname "$GAME")/windowshot
[ -x "$GRAB" ] || fail "no windowshot beside the game at $GRAB"

# grab NAME: what the window shows now, as $WORK/NAME.png.
grab() { "$GRAB" "$ID" "$WORK/$1.png" || fail "cannot read the window ($1)"; }
differs() { "$PROBE" "$WORK/$1.png" --differs "$WORK/$2.png" | awk '$1 == "differs" { print $2 }'; }

link_game_into_work
start_at_title
# The title settles (the logo's zoom, the clear colour's fade), then stays the same for two seconds.
grab still
still_since=$SECONDS
for _ in $(seq 100); do
  sleep 0.25
  grab now
  if [ "$(differs now still)" != 0 ]; then cp "$WORK/now.png" "$WORK/still.png"; still_since=$SECONDS; fi
  [ $((SECONDS - still_since)) -ge 3 ] && break
done
[ $((SECONDS - still_since)) -ge 3 ] || fail "the title never stood still"

# The frame left on screen is the frame a fresh draw gives.
shoot drawn
[ "$(differs drawn still)" = 0 ] ||
  fail "the frame left on screen differs from a freshly drawn one"

# Down moves the cursor to the second row: the window shows it without any screenshot key.
focus "$ID"
xdotool keydown Down sleep 0.1 keyup Down
moved=
for _ in $(seq 50); do
  grab after
  [ "$(differs after still)" -gt 0 ] && { moved=1; break; }
  sleep 0.1
done
[ -n "$moved" ] || fail "the key press never showed in the window"
# The change is the cursor leaving the first row (y 345 at 800 x 600: seven and a half rows of 34
# above the bottom).
[ "$("$PROBE" "$WORK/after.png" --region 60 328 300 34 --differs "$WORK/still.png" |
   awk '$1 == "differs" { print $2 }')" -gt 100 ] || fail "the first row still looks selected"

quit_with_f4 "$ID" "$PID"
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"
frames=$(grep "^Frames  :" "$LOG") || fail "no frame count in the shutdown report"
kept=$(echo "$frames" | awk '{ print $5 }')
# Three still seconds at the title: far more frames kept than a pass or two.
[ "$kept" -ge 60 ] || fail "only $kept frames left on screen ($frames)"
echo "PASS ($frames)"
