#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz and runs each for a while on its seed corpus. Usage: scripts/fuzz.sh [seconds per
# target, default 60]. A finding stops the script with a non-zero status and leaves the input as
# build-fuzz/findings/<target>/crash-* (or leak-*, timeout-*).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=$(nproc 2>/dev/null || echo 2)
cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cxx" ]; then
  echo "fuzz.sh: clang++ not found (Debian: apt-get install clang-14 libclang-rt-14-dev)" >&2
  exit 1
fi

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER="$cxx" -DLEAGUE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(roster registry pool history prospects archive settings seeds since journal)
cmake --build build-fuzz -j"$jobs" --target "${targets[@]/%/_fuzz}" make_seeds

# The seeds in the tree are generated; regenerate them so they follow the example league.
build-fuzz/fuzz/make_seeds fuzz/corpus

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# The targets write and rename files for every input; memory-backed storage keeps that cheap.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
  # New inputs go to a scratch corpus; the tree keeps only the seeds.
  # Absolute paths: each target works in a scratch directory of its own.
  work=$PWD/build-fuzz/corpus/$target
  findings=$PWD/build-fuzz/findings/$target
  mkdir -p "$work" "$findings"
  seeds=()
  [ -d "$PWD/fuzz/corpus/$target" ] && seeds+=("$PWD/fuzz/corpus/$target")
  if [ "$target" = roster ] && [ -f data/teamdata.txt ]; then
    # The bundled league template is read by the same reader.
    mkdir -p build-fuzz/template && cp data/teamdata.txt build-fuzz/template/
    seeds+=("$PWD/build-fuzz/template")
  fi
  log=build-fuzz/$target.log
  echo "fuzzing $target for ${seconds}s"
  if ! "build-fuzz/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" -print_final_stats=1 "$work" "${seeds[@]}" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "fuzz.sh: $target found a problem; input saved in $findings/" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$log" | sed "s/^/$target /"
done
