#!/usr/bin/env bash
# Builds the six programs, creates a league from the bundled data in a new directory, advances it
# one season, prints the club report and says where the programs are and what to type next.
# Usage: scripts/run-demo.sh [DIR]   (default: a new directory demo-league-<time> here)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$PWD/demo-league-$(date +%Y%m%d-%H%M%S)}

# LEAGUE_BUILD_DIR names an existing build to use as it is (the tests do that).
bin=${LEAGUE_BUILD_DIR:-}
if [ -z "$bin" ]; then
  "$top/scripts/ensure-packages.sh"
  bin=$top/build
  # The first build takes a few minutes on a small machine; its progress shows that it works.
  echo "== building the programs in $bin"
  cmake -S "$top" -B "$bin" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$bin" -j"$(nproc 2>/dev/null || echo 2)" --target league leaguegen agerun teamscan rookiegen importgen
fi

"$bin/league/league" new "$dir" >/dev/null
cd "$dir"
# The files are Shift-JIS; show them as UTF-8 when the terminal is UTF-8.
show() { if [ "$(locale charmap 2>/dev/null)" = "UTF-8" ]; then iconv -f CP932 -t UTF-8 "$1"; else cat "$1"; fi; }

# Runs one program with its console saved to a log; on failure shows why and stops.
step() {
  local program=$1
  if ! "$bin/$program/$program" > "$program.log" 2> "$program.err"; then
    echo "$program failed:" >&2
    cat "$program.err" >&2
    exit 1
  fi
  [ -s "$program.err" ] && cat "$program.err" >&2
  rm -f "$program.err"
}

echo "== leaguegen: creating the league in $dir"
step leaguegen
echo "   $(wc -l < data.txt) players registered, roster in out.txt (console output in leaguegen.log)"
echo "== agerun: advancing one season"
step agerun
echo "   done: growth log in out2.txt, backups in data.bak and out.bak"
echo "== teamscan: club report (teamscan.txt)"
step teamscan
show teamscan.txt

# The workflow in the README goes on from here with every program on PATH.
path=""
for program in league leaguegen agerun teamscan rookiegen importgen; do
  path=${path:+$path:}$bin/$program
done
echo
echo "== the six programs are built in $bin (league/league, agerun/agerun, ...); to go on:"
echo "   export PATH=\"$path:\$PATH\""
printf '   cd %q\n' "$dir"
echo "   league show 1          # club 1's squads; then 'league season 3', 'league log', 'league help'"
