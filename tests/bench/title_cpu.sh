# CPU per second and private memory of the real game at the title (and in play with --play),
# beside a bare loop that draws the title's frame at the game's rate (title_loop_bench.cpp). CPU is
# counted from /proc (utime + stime) for the whole process and for its main thread alone, so the
# figures are CPU seconds per second and hardly depend on how busy the machine is.
# Usage: xvfb-run -a -s "-screen 0 1280x1024x24" bash tests/bench/title_cpu.sh BUILD_DIR [SECONDS] [--play]
set -u
BUILD=$(cd "${1:?usage: title_cpu.sh BUILD_DIR [SECONDS] [--play]}" && pwd)
SECONDS_TO_SAMPLE=${2:-10}
PLAY=${3:-}
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run under xvfb-run" >&2; exit 1; }
WORK=$(mktemp -d)
PID=
trap '[ -n "$PID" ] && kill -9 "$PID" 2>/dev/null; rm -rf "$WORK"' EXIT
TICKS=$(getconf CLK_TCK)

# utime + stime in clock ticks of a /proc stat file (the name field may hold spaces).
cpu_ticks() { sed 's/.*) //' "$1" | awk '{ print $12 + $13 }'; }
# Private memory in MB, and its dirty part: clean private pages are mostly library code that no
# other process happens to map at the moment, so only the dirty part is the game's own.
private_mb() {
  awk '/^Private_Clean:/ { c = $2 } /^Private_Dirty:/ { d = $2 }
       END { printf "%.1f MB (dirty %.1f)", (c + d) / 1024, d / 1024 }' "/proc/$1/smaps_rollup"
}

# sample PID: prints process and main-thread CPU seconds per second over SECONDS_TO_SAMPLE.
sample() {
  local pid=$1 p0 t0 p1 t1
  p0=$(cpu_ticks "/proc/$pid/stat"); t0=$(cpu_ticks "/proc/$pid/task/$pid/stat")
  sleep "$SECONDS_TO_SAMPLE"
  p1=$(cpu_ticks "/proc/$pid/stat"); t1=$(cpu_ticks "/proc/$pid/task/$pid/stat")
  awk -v p=$((p1 - p0)) -v t=$((t1 - t0)) -v hz="$TICKS" -v s="$SECONDS_TO_SAMPLE" \
    'BEGIN { printf "%.3f %.3f\n", p / hz / s, t / hz / s }'
}

# The game on a fresh profile in WORK, its data folder linked beside it. A copy of the game, not a
# link: the game keeps its saves beside its real executable.
cp "$BUILD/plintor2" "$WORK/plintor2"
ln -s "$BUILD/Data" "$WORK/Data"
ALSOFT_DRIVERS=null "$WORK/plintor2" >"$WORK/log.txt" 2>&1 &
PID=$!
for _ in $(seq 300); do grep -qs "Sending Highscores" "$WORK/log.txt" && break; sleep 0.1; done
grep -q "Sending Highscores" "$WORK/log.txt" || { echo "the game never reached the title" >&2; exit 1; }
# No window manager runs under Xvfb: give the window focus, as a player's click would.
ID=$(xdotool search --onlyvisible --name '^Plintor 2$' | head -n 1)
xdotool windowfocus --sync "$ID" 2>/dev/null
sleep 1
read -r GAME_P GAME_T < <(sample "$PID")
GAME_MB=$(private_mb "$PID")
echo "game at title:   process $GAME_P cpu-s/s, main thread $GAME_T cpu-s/s, private $GAME_MB"

if [ "$PLAY" = "--play" ]; then
  for key in Return Return; do
    xdotool windowfocus --sync "$ID" 2>/dev/null; xdotool keydown $key; sleep 0.2; xdotool keyup $key; sleep 1.5
  done
  read -r PLAY_P PLAY_T < <(sample "$PID")
  echo "game in play:    process $PLAY_P cpu-s/s, main thread $PLAY_T cpu-s/s"
fi
kill "$PID" 2>/dev/null
wait "$PID" 2>/dev/null
PID=

# The bare loop prints its figures as benchmark counters; their columns are named in the header.
BARE=$(PLINTOR_BUILD="$BUILD" PLINTOR_SECONDS="$SECONDS_TO_SAMPLE" "$BUILD/tests/title_loop_bench" \
         --benchmark_format=csv 2>/dev/null |
       awk -F, '/^name,/ { gsub(/"/, ""); for (i = 1; i <= NF; i++) col[$i] = i; next }
                /BareTitleLoop/ { print $col["process_cpu_per_s"], $col["main_cpu_per_s"], $col["fps"] }')
read -r BARE_P BARE_T BARE_FPS <<<"$BARE"
echo "bare GL loop:    process $BARE_P cpu-s/s, main thread $BARE_T cpu-s/s ($BARE_FPS frames/s)"
awk -v g="$GAME_P" -v b="$BARE_P" 'BEGIN { if (b > 0) printf "game / bare loop (process): %.2fx (goal <= 1.2x)\n", g / b }'
