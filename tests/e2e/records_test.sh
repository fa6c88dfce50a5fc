# Stage records and the online table in the real window, against a local score server
# (tools/scoreserver) that already holds four other players: stage 0 solved in its least five
# pushes shows "5 pushes - par 5" in gold; after a restart the records file still holds the stage
# with its pushes, the level grid lights level 1's first par pip, and the online table is drawn
# beside the grid with the player's own progress beneath it. Each state is read back from an F10
# screenshot.
. "$(dirname "$0")/lib.sh"
need_probe

BUILD=$(dirname "$GAME")
SERVER=$BUILD/tools/scoreserver/plintor2-scoreserver
[ -x "$SERVER" ] || fail "no score server at $SERVER"
[ -x "$BUILD/tests/local_scores_game" ] || fail "no local_scores_game beside the tests"
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)

# The game aimed at the server, in place of the plain game.
cp "$BUILD/tests/local_scores_game" "$WORK/plintor2"
ln -s "$BUILD/Data" "$WORK/Data"

"$SERVER" -p 0 -b 127.0.0.1 -d "$WORK/scores.sqlite" >"$WORK/server.txt" 2>&1 &
SERVER_PID=$!
trap '[ -n "$PID" ] && kill -9 "$PID" 2>/dev/null; kill "$SERVER_PID" 2>/dev/null; rm -rf "$WORK"' EXIT
wait_for_log "$WORK/server.txt" "listening on" 10 || fail "the score server did not start"
PORT=$(sed -n 's/^listening on .*:\([0-9]*\)$/\1/p' "$WORK/server.txt")
export PLINTOR_TEST_SCORE_PORT=$PORT
# Another player, sent as the game sends it. The server takes from a new identity no more than
# play could have reached since its first contact (a second's slack: one stage at most), and one
# new identity a second from an address.
python3 - "$PORT" "$SOURCE/tools/scoreserver" <<'PY' || fail "could not seed the score server"
import sys
sys.path.insert(0, sys.argv[2])
import load_test
protocol = load_test.Protocol()
for player, points in ((11, 1),):
    _, status = load_test.exchange(int(sys.argv[1]), protocol.request(player, points))
    if " 200 " not in status:
        sys.exit(f"player {player}: {status}")
PY

# Stage 0's certificate: five pushes.
STAGE_ZERO_STEPS=UUUUUUUURRULLLLRRRDDDDRRRRRRRUUU
# The solved stage's line across the upper board: gold (at par) lettering on a dark plate.
record_at_par() {
  [ "$(probe near --region 200 160 400 40 --near 16 16 16 20)" -gt 1000 ] &&
    [ "$(probe near --region 200 160 400 40 --near 255 226 96 60)" -gt 300 ]
}
# With the online table the selected tile settles at 40 percent of the width: level 1 at (320, 390),
# its four pips in a row 38 below its middle; the first lit gold, the last dark.
first_pip_lit() { [ "$(probe near --region 298 424 8 8 --near 255 226 96 30)" -gt 30 ]; }
last_pip_dark() { [ "$(probe near --region 334 424 8 8 --near 255 226 96 30)" -lt 5 ]; }
# The table's heading in gold and its names in pale blue, right of 70 percent of the width.
table_shows() {
  [ "$(probe near --region 560 210 240 30 --near 255 226 96 40)" -gt 40 ] &&
    [ "$(probe near --region 560 240 240 220 --near 220 230 255 40)" -gt 200 ]
}
grid_with_records() { ring_shows_beside_table && first_pip_lit && last_pip_dark && table_shows; }
ring_shows_beside_table() { pixels 364 390 276 390 320 346 320 434 | is_ring; }

# The first exchange brings the table, so the grid's ring settles at 40 percent of the width.
start_at_title
press_key "$ID" Return
shoot_until 6 grid ring_shows_beside_table || fail "Enter on the title did not open the grid beside the table"
press_key "$ID" Return
shoot_until 6 lesson lesson_shows || fail "level 1 on a new profile did not open the lesson"
press_key "$ID" Escape
shoot_until 6 level level_not_lesson stage_zero_shows || fail "Escape did not skip the lesson into level 1"
for attempt in 1 2 3; do
  play "$STAGE_ZERO_STEPS" && shoot_until 5 solved record_at_par && break
  [ "$attempt" = 3 ] && fail "stage 0 was not solved at par with its certificate"
  restart_stage
done
quit_with_f4 "$ID" "$PID"
PID=
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"

# Ints: mark, stage count, lesson, then per stage fingerprint, fewest pushes, helped.
RECORDS=$WORK/Records_576_Plintor_2.sav
[ -f "$RECORDS" ] || fail "no records file"
read -r FEWEST HELPED <<<"$(od -An -t d4 -j 16 -N 8 "$RECORDS")"
[ "$FEWEST" = 5 ] && [ "$HELPED" = 0 ] || fail "stage 0's record is $FEWEST pushes, helped $HELPED"

start_at_title
press_key "$ID" Return
shoot_until 6 grid grid_with_records || fail "the grid after the restart lacks the par pip or the online table"
grep -q "Sending Highscores" "$LOG" || fail "no score exchange"
quit_with_f4 "$ID" "$PID"
PID=
echo PASS
