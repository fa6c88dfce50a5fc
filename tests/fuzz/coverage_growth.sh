#!/usr/bin/env bash
# Measures how long fuzzing one harness keeps finding new code: runs it from its seeds and kept
# crashers for SECONDS (on a scratch copy, so nothing is kept) and prints, for each second in which
# coverage grew, the edges covered by then, and last the second of the last growth. The fuzzing
# time each harness gets in CI (tests/fuzz/CMakeLists.txt) comes from these figures.
# usage: coverage_growth.sh FOLDER NAME [SECONDS]   (FOLDER as for run_fuzzer.sh)
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: coverage_growth.sh FOLDER NAME [SECONDS]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
folder=$1
name=$2
seconds=${3:-30}
program=$folder/tests/fuzz/${name}_fuzz
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
inputs=("$here/corpus/$name")
[ -d "$here/regressions/$name" ] && inputs+=("$here/regressions/$name")
[ -w /dev/shm ] && export TMPDIR=/dev/shm
start=$(date +%s%N)
"$program" -max_total_time="$seconds" -timeout=20 -malloc_limit_mb=512 -rss_limit_mb=2048 \
    -close_fd_mask=1 -artifact_prefix="$scratch/" "$scratch" "${inputs[@]}" 2>&1 |
  while IFS= read -r line; do
    # libFuzzer's status lines read "#RUNS<tab>WHAT cov: EDGES ft: FEATURES ...".
    case $line in
      *"cov: "*)
        cov=${line#*cov: }
        echo "$(( ($(date +%s%N) - start) / 1000000000 )) ${cov%% *}" ;;
    esac
  done | awk '$2 != last { print "second " $1 ": " $2 " edges"; last = $2; when = $1 }
              END { print "last growth at second " when }'
