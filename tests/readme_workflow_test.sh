#!/usr/bin/env bash
# Runs the README's season workflow line by line, as a user would type it, with the built
# programs on the PATH. Capitalised placeholders become names from the tables printed before.
# Usage: readme_workflow_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work LANG=C.UTF-8 LC_ALL=C.UTF-8
for p in league leaguegen agerun teamscan rookiegen importgen; do PATH=$build/$p:$PATH; done
export PATH

lines=$(sed -n '/^<!-- season-workflow -->$/,/^<!-- \/season-workflow -->$/p' "$src/README.md" | sed '/^<!--/d;/^```/d')
if [ "$(grep -c . <<<"$lines")" -lt 10 ]; then
  echo "FAILED: the README's season workflow block was not found"
  echo "readme workflow: 0 passed, 1 failed"
  exit 1
fi

# Names for the placeholders, read from the tables as the user reads them.
fielderProspect() { league prospects | awk '$2 == "野手" { print $3; exit }'; }
fielderOf() { league show 1 --squad "$1" | awk -v slot="$2" '$3 == slot && ($4 == "レギュラー" || $4 == "控え") { print $5; exit }'; }

passes=0
failures=0
while IFS= read -r line; do
  cmd=${line%%#*}
  cmd=$(sed 's/[[:space:]]*$//' <<<"$cmd")
  [ -z "$cmd" ] && continue
  case $cmd in
    *PROSPECT*) cmd=${cmd//PROSPECT/$(fielderProspect)}; cmd=${cmd//PLAYER/$(fielderOf 1 1)} ;;
    *FIRST*) cmd=${cmd//FIRST/$(fielderOf 1 2)}; cmd=${cmd//SECOND/$(fielderOf 2 2)} ;;
  esac
  # The roster the season starts from, which the undos at the end must bring back.
  [ "$cmd" = agerun ] && cp out.txt "$work/roster-before-season"
  if eval "$cmd" </dev/null >"$work/out" 2>"$work/err" && [ ! -s "$work/err" ]; then
    echo "ok: $cmd"
    passes=$((passes + 1))
  else
    echo "FAILED: $cmd"
    sed 's/^/  /' "$work/err"
    failures=$((failures + 1))
  fi
done <<<"$lines"

# The workflow ends with the season undone: the roster is the one the moves left.
if cmp -s out.txt "$work/roster-before-season"; then
  echo "ok: the undone season left the roster of the moves"
  passes=$((passes + 1))
else
  echo "FAILED: out.txt differs from the roster before the season"
  failures=$((failures + 1))
fi
echo "readme workflow: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
