#!/usr/bin/env bash
# Builds the fuzz harnesses with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# into FOLDER: the engine and the game are compiled with the same checks, so a fault anywhere in
# the game's own code under a harness stops the run. Any undefined behaviour aborts.
# usage: build_fuzzers.sh FOLDER [COMPILER_LAUNCHER]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: build_fuzzers.sh FOLDER [COMPILER_LAUNCHER]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
folder=$1
launcher=${2:-}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
cmake -S "$root" -B "$folder" -DPLINTOR_FUZZ_BUILD=ON -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" -DCMAKE_C_COMPILER_LAUNCHER="$launcher"
cmake --build "$folder" -j"$(nproc)"
