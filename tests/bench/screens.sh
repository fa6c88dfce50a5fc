# Screenshots of the still screens (title, level grid, level 1 standing still) of one build, for
# comparing two builds pixel for pixel with `shotprobe A.png --differs B.png`.
# Usage: xvfb-run -a -s "-screen 0 1280x1024x24" bash tests/bench/screens.sh BUILD_DIR OUT_DIR
BUILD=$(cd "${1:?usage: screens.sh BUILD_DIR OUT_DIR}" && pwd)
OUT=${2:?usage: screens.sh BUILD_DIR OUT_DIR}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
set -- "$BUILD/plintor2"
. "$(dirname "$0")/../e2e/lib.sh"
# The probe of the build this script belongs to can read what any build saved.
PROBE=${SHOTPROBE:-$PROBE}
need_probe

# still NAME: a screenshot once two taken a moment apart are the same, copied to OUT/NAME.png.
still() {
  local previous=$WORK/previous.png
  shoot "$1"
  for _ in $(seq 20); do
    cp "$SHOT" "$previous"
    sleep 0.5
    shoot "$1"
    [ "$("$PROBE" "$SHOT" --differs "$previous" | awk '$1 == "differs" { print $2 }')" = 0 ] && break
  done
  cp "$SHOT" "$OUT/$1.png"
}

link_game_into_work
start_at_title
still title
open_grid || fail "the level grid never showed"
still grid
# A new profile opens level 1 with the first lesson, which Escape skips.
press_key "$ID" Return
wait_for_log "$LOG" "started" || fail "level 1 never started"
grep -q "$LESSON_STARTED" "$LOG" && press_key "$ID" Escape
shoot_until 10 level level_not_lesson stage_zero_shows || fail "level 1 never showed"
still level
quit_with_f4 "$ID" "$PID"
PID=
ls "$OUT"
