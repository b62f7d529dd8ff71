#!/usr/bin/env bash
# Builds the programs, creates a league from the bundled data in a new directory, advances it one
# season and prints the club report.
# Usage: scripts/run-demo.sh [DIR]   (default: a new directory demo-league-<time> here)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$PWD/demo-league-$(date +%Y%m%d-%H%M%S)}

"$top/scripts/ensure-packages.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" -j"$(nproc 2>/dev/null || echo 2)" --target leaguegen agerun teamscan rookiegen importgen >/dev/null
bin=$top/build

"$top/scripts/new-league" "$dir" >/dev/null
cd "$dir"
# The files are Shift-JIS; show them as UTF-8 when the terminal is UTF-8.
show() { if [ "$(locale charmap 2>/dev/null)" = "UTF-8" ]; then iconv -f CP932 -t UTF-8 "$1"; else cat "$1"; fi; }

echo "== leaguegen: creating the league in $dir"
"$bin/leaguegen/leaguegen" > leaguegen.log
echo "   $(wc -l < data.txt) players registered, roster written to out.txt (console output in leaguegen.log)"
echo "== agerun: advancing one season"
"$bin/agerun/agerun" > agerun.log
echo "   done (growth log in out2.txt, backups data.bak and out.bak)"
echo "== teamscan: club report (teamscan.txt)"
"$bin/teamscan/teamscan" > teamscan.log
show teamscan.txt
