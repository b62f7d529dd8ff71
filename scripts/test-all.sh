#!/usr/bin/env bash
# Installs missing packages, builds the project and runs every test: the normal build, the same
# suite built with AddressSanitizer and UndefinedBehaviorSanitizer, and a short fuzz run of the
# readers, and, when CI is set, the fresh-machine check of the README's two commands
# (scripts/fresh-machine-check.sh, as root). Any failing stage stops the script with a non-zero
# status. LEAGUE_FUZZ_SECONDS sets the fuzz time per target (default 20; 0 skips the fuzz run);
# LEAGUE_SKIP_SANITIZERS=1 skips the sanitizer build; LEAGUE_SKIP_FRESH_MACHINE=1 skips the
# fresh-machine check, which runs this script again in the fresh root with only the normal stage.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh --test
jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${LEAGUE_FUZZ_SECONDS:-20}

# The fuzz run needs clang with libFuzzer and its sanitizer runtimes.
if [ "$fuzz_seconds" != 0 ] &&
   { ! command -v clang++-14 >/dev/null ||
     ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q 'ok installed'; }; then
  echo "installing missing packages: clang-14 libclang-rt-14-dev" >&2
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q clang-14 libclang-rt-14-dev
fi

stage() { echo; echo "=== $1 ($((SECONDS / 60))m$((SECONDS % 60))s)"; }
passed=0
# Runs ctest in a build tree, keeping its summary for the closing line.
run_ctest() {
  local log="$1/ctest-summary.log"
  ctest --test-dir "$1" --output-on-failure -j"$jobs" | tee "$log"
  passed=$((passed + $(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log")))
}

stage "build and test"
cmake -S . -B build -DLEAGUE_BUILD_TESTS=ON -DLEAGUE_REQUIRE_TEST_TOOLS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
run_ctest build

if [ "${LEAGUE_SKIP_SANITIZERS:-0}" = 0 ]; then
  stage "build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
  cmake -S . -B build-asan -DLEAGUE_SANITIZE=ON -DLEAGUE_BUILD_TESTS=ON -DLEAGUE_REQUIRE_TEST_TOOLS=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build-asan -j"$jobs"
  # The programs that the end-to-end tests start get none of this environment; with the sanitizer
  # defaults a finding still ends them with a report and exit status 1, which the tests see.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_ctest build-asan
  unset ASAN_OPTIONS UBSAN_OPTIONS
fi

if [ "$fuzz_seconds" != 0 ]; then
  stage "fuzz the readers, ${fuzz_seconds}s per target"
  scripts/fuzz.sh "$fuzz_seconds"
fi

# Last, because it is the slowest: the check builds its own machine and runs this script there,
# with LEAGUE_SKIP_FRESH_MACHINE set so that it does not recurse.
if [ -n "${CI:-}" ] && [ "${LEAGUE_SKIP_FRESH_MACHINE:-0}" = 0 ]; then
  stage "the README's two commands on a fresh Debian machine"
  scripts/fresh-machine-check.sh
fi
stage "all stages passed"
echo "tests: $passed passed, 0 failed"
