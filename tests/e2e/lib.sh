# Shared helpers for the end-to-end tests: start the real game, wait for its log, find its window.
# Scripts source this and call fail/pass; DISPLAY is set by the xvfb-run around ctest.

fail() { echo "FAIL: $*" >&2; [ -n "${LOG:-}" ] && [ -f "$LOG" ] && sed 's/^/  log| /' "$LOG" >&2; exit 1; }

# wait_for_log FILE TEXT [SECONDS]: waits until TEXT appears in FILE.
wait_for_log() {
  local file=$1 text=$2 limit=${3:-20}
  for _ in $(seq $((limit * 10))); do
    grep -qF -- "$text" "$file" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# find_window NAME [SECONDS]: prints the id of the first visible window titled NAME.
find_window() {
  local name=$1 limit=${2:-20} id
  for _ in $(seq $((limit * 10))); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# wait_for_exit PID [SECONDS]: waits for the game and leaves its exit status in STATUS
# (124 when it had to be killed). Not for use in $(...): only the shell that started it can wait.
wait_for_exit() {
  local pid=$1 limit=${2:-20}
  for _ in $(seq $((limit * 10))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then kill -9 "$pid"; wait "$pid" 2>/dev/null; STATUS=124; return; fi
  wait "$pid"
  STATUS=$?
}

# press_key WINDOW KEY: focuses the window (no window manager runs under Xvfb) and holds KEY for
# a few frames: the game samples keys once per update, so a tap shorter than a frame can be missed.
press_key() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  xdotool keydown "$2"
  sleep 0.2
  xdotool keyup "$2"
}
