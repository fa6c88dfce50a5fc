# What the game costs while nobody moves, for two builds side by side in one run (say the main
# branch's and this one's): whole-process CPU at the still title and standing still in play,
# private dirty memory at the title and after ten stage starts, threads, and the loading screen's
# length over 5 runs on an idle machine and 5 with both cores kept busy. Then the bare GL loops of
# title_loop_bench (every frame drawn) beside the game's own loop, from the second build, at the
# still title and on the animated credits roll: CPU, the share of intervals over 1.25 x their
# median, and the game's figure over the bare loop's. The machine's load average is printed with
# the figures: other work on it shifts the absolute ones, so compare the builds within one run.
# Usage: xvfb-run -a -s "-screen 0 1280x1024x24" bash tests/bench/idle_cost.sh BUILD_A BUILD_B [SECONDS]
A=$(cd "${1:?usage: idle_cost.sh BUILD_A BUILD_B [SECONDS]}" && pwd)
B=$(cd "${2:?usage: idle_cost.sh BUILD_A BUILD_B [SECONDS]}" && pwd)
SAMPLE=${3:-10}
set -- "$B/plintor2"
. "$(dirname "$0")/../e2e/lib.sh"
need_probe
ROOT=$WORK
TICKS=$(getconf CLK_TCK)
BUSY=()
stop_busy() { for p in "${BUSY[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done; BUSY=(); }
trap 'stop_busy; [ -n "$PID" ] && kill -9 "$PID" 2>/dev/null; rm -rf "$ROOT"' EXIT

cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
# cpu_per_s PID: whole-process CPU seconds per second over SAMPLE seconds.
cpu_per_s() {
  local t0 t1
  t0=$(cpu_ticks "$1"); sleep "$SAMPLE"; t1=$(cpu_ticks "$1")
  awk -v t=$((t1 - t0)) -v hz="$TICKS" -v s="$SAMPLE" 'BEGIN { printf "%.3f", t / hz / s }'
}
dirty_mb() { awk '/^Private_Dirty:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/smaps_rollup"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
load() { cut -d' ' -f1-3 /proc/loadavg; }

# use BUILD: a fresh profile for BUILD's game in its own folder under ROOT.
use() {
  GAME=$1/plintor2
  WORK=$(mktemp -d "$ROOT/run.XXXX")
  link_game_into_work
}

# loading_ms: starts the game and prints the time from its first loader step (the font) to the
# title's first frame, then stops it.
loading_ms() {
  local log=$WORK/load.txt start=
  ALSOFT_DRIVERS=null "$WORK/plintor2" >"$log" 2>/dev/null &
  PID=$!
  for _ in $(seq 4000); do
    [ -z "$start" ] && grep -qs "Load Font" "$log" && start=$(now_ms)
    [ -n "$start" ] && grep -qs "Sending Highscores" "$log" && break
    sleep 0.005
  done
  echo $(($(now_ms) - start))
  kill "$PID"; wait "$PID" 2>/dev/null; PID=
}

# loader_runs BUILD: five loading times, space-separated, and their mean.
loader_runs() {
  local all=() i
  use "$1"
  for i in 1 2 3 4 5; do all+=("$(loading_ms)"); done
  echo "${all[*]} (mean $(printf '%s\n' "${all[@]}" | awk '{ s += $1 } END { printf "%d", s / NR }'))"
}

# still_figures BUILD: title CPU, memory and threads; play CPU; memory after ten stage starts.
still_figures() {
  use "$1"
  start_at_title
  focus "$ID"
  sleep 2
  local title_cpu title_mb threads play_cpu ten_mb n
  title_cpu=$(cpu_per_s "$PID"); title_mb=$(dirty_mb "$PID"); threads=$(ls "/proc/$PID/task" | wc -l)
  start_level stage_zero_shows || fail "level 1 never started"
  sleep 2
  play_cpu=$(cpu_per_s "$PID")
  # Nine more: quit from the pause menu to the grid, and start the level again.
  # A press lost on a busy machine leaves the game in play or in the pause menu: tried again.
  for n in $(seq 9); do
    for _ in 1 2 3; do
      shoot level
      stage_zero_shows && { press_key "$ID" Escape; sleep 0.5; }
      press_key "$ID" Left; sleep 0.3; press_key "$ID" Return
      shoot_until 6 grid ring_shows && break
    done
    ring_shows || fail "the grid never came back (stage start $((n + 1)))"
    for _ in 1 2 3; do
      press_key "$ID" Return
      shoot_until 6 level stage_zero_shows && break
    done
    stage_zero_shows || fail "stage start $((n + 1)) never showed"
  done
  sleep 2
  ten_mb=$(dirty_mb "$PID")
  quit_with_f4 "$ID" "$PID"
  PID=
  echo "title cpu $title_cpu | play cpu $play_cpu | private dirty MB at title $title_mb, after ten stage starts $ten_mb | threads $threads"
}

echo "load average at start: $(load)"
for build in "$A" "$B"; do
  echo "== $build"
  echo "  still:        $(still_figures "$build")"
  echo "  loading ms, idle machine:     $(loader_runs "$build")   [load $(load)]"
  BUSY=()
  for _ in 1 2; do (while :; do :; done) & BUSY+=($!); done
  echo "  loading ms, both cores busy:  $(loader_runs "$build")   [load $(load)]"
  stop_busy
done

echo "== bare GL loop (every frame drawn) and the game's own loop, still title and credits roll, $B"
PLINTOR_BUILD="$B" PLINTOR_SECONDS="$SAMPLE" "$B/tests/title_loop_bench" --benchmark_format=csv 2>/dev/null |
  awk -F, '/^name,/ { gsub(/"/, ""); for (i = 1; i <= NF; i++) col[$i] = i; next }
           /Loop/ { split($1, n, "/"); gsub(/"/, "", n[1]);
                    cpu[n[1]] = $col["process_cpu_per_s"]; late[n[1]] = $col["late_share"]
                    printf "  %-20s cpu %.3f  updates/s %.1f  drawn/s %.1f  late share %.3f\n", n[1],
                           cpu[n[1]], $col["fps"], $col["drawn_per_s"], late[n[1]] }
           END { if (cpu["BM_BareCreditsLoop"] > 0)
                   printf "  credits roll, game cpu / bare cpu: %.2f (goal <= 1.2)\n",
                          cpu["BM_GameCreditsLoop"] / cpu["BM_BareCreditsLoop"]
                 if (late["BM_BareTitleLoop"] > 0)
                   printf "  title, game late share / bare late share: %.2f (goal <= 1.1)\n",
                          late["BM_GameTitleLoop"] / late["BM_BareTitleLoop"]
                 else print "  title, late shares: the bare loop had no late frame" }'
echo "load average at end: $(load)"
