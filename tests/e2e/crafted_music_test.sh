# Crafted music: each Ogg file that once crashed the game when a level started (kept in
# tests/fuzz/regressions/ogg_music/) stands in for the first stage's track in a copy of the data
# folder. Starting level 1 must log the refusal while the game plays on: the stage is drawn, and
# F4 still ends the game cleanly.
. "$(dirname "$0")/lib.sh"
need_probe

CRAFTED=$(cd "$(dirname "$0")/../fuzz/regressions/ogg_music" && pwd)
DATA=$(dirname "$GAME")/Data/576
[ -d "$DATA/audio" ] || fail "no data folder beside the game at $DATA"

# A copy of the game (a link would lead it back to the build's data folder) with the data folder
# linked file by file, so one track can be swapped for a crafted one.
cp "$GAME" "$WORK/plintor2"
mkdir -p "$WORK/Data/576/audio"
for f in "$DATA"/*; do [ -d "$f" ] || ln -s "$f" "$WORK/Data/576/"; done
for f in "$DATA"/audio/*; do ln -s "$f" "$WORK/Data/576/audio/"; done

for track in "$CRAFTED"/*.ogg; do
  name=$(basename "$track")
  rm -f "$WORK/Data/576/audio/Alive.ogg" "$WORK"/*.sav
  cp "$track" "$WORK/Data/576/audio/Alive.ogg"
  start_at_title
  # Enter opens the grid, Enter again starts level 1, whose first stage plays Alive.ogg.
  start_level stage_zero_shows || fail "$name: level 1 never started"
  wait_for_log "$LOG" "Error Opening Ogg" || fail "$name: the track was not refused"
  # The game plays on after the refusal: it still answers F10 with a picture of the stage.
  shoot "play-$name"
  kill -0 "$PID" 2>/dev/null || fail "$name: the game stopped after refusing the track"
  stage_zero_shows || fail "$name: stage 0 is not on screen after the refusal"
  quit_with_f4 "$ID" "$PID"
  [ "$STATUS" = 0 ] || fail "$name: the game ended with status $STATUS"
  PID=
done
echo "every crafted track refused, the game playing on"
