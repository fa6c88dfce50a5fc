#!/usr/bin/env bash
# Runs one harness of the fuzzing build (build_fuzzers.sh): first every seed and every kept
# crasher once, then new inputs for SECONDS. A crash, a leak, undefined behaviour, a slow input or
# an outsized allocation fails the run, and the input that did it is kept in FOLDER/crashers/NAME.
# New inputs worth keeping collect in FOLDER/corpus/NAME, never in the source tree. The game's log
# (standard output) is closed; libFuzzer reports on standard error.
# usage: run_fuzzer.sh FOLDER NAME [SECONDS] [libFuzzer options...]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: run_fuzzer.sh FOLDER NAME [SECONDS] [libFuzzer options...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
folder=$1
name=$2
seconds=${3:-30}
shift $(($# < 3 ? $# : 3))
program=$folder/tests/fuzz/${name}_fuzz
work=$folder/corpus/$name
crashers=$folder/crashers/$name
mkdir -p "$work" "$crashers"
# Harnesses that save files flush them to the disk each time: in memory that costs nothing.
[ -w /dev/shm ] && export TMPDIR=/dev/shm
inputs=("$work" "$here/corpus/$name")
[ -d "$here/regressions/$name" ] && inputs+=("$here/regressions/$name")
# A refused input must be refused quickly and without a large allocation.
if ! "$program" -max_total_time="$seconds" -timeout=20 -malloc_limit_mb=512 -rss_limit_mb=2048 \
    -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$crashers/" "$@" "${inputs[@]}"; then
  echo "FAIL: $name: the input that failed is in $crashers/; once mended, keep it in" \
       "tests/fuzz/regressions/$name/" >&2
  exit 1
fi
