#!/usr/bin/env bash
# The path a new user takes: the README's run command, an install, a new league directory from
# the installed data, and each program's command line.
# Usage: user_path_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; passes=$((passes + 1)); else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
lines() { wc -l < "$1" | tr -d ' '; }

# 1. The README's run command, on the build the tests use.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
out=$(cd "$work" && LEAGUE_BUILD_DIR="$build" "$src/scripts/run-demo.sh" "$work/demo" 2>"$work/demo.err")
status=$?
check "run command exits 0" test "$status" -eq 0
check "run command prints nothing on stderr" test ! -s "$work/demo.err"
check "run command announces its three steps and what comes next" test "$(grep -c '^== ' <<<"$out")" -eq 4
check "run command prints the report of six clubs" test "$(grep -c '^能力ポイント：１軍野手　' <<<"$out")" -eq 6
check "report names every club of the template" test "$(grep -c '^【.*】$' <<<"$out")" -eq 6
check "registry holds the 336 created players" test "$(lines "$work/demo/data.txt")" -eq 336
check "one season logged for every player" test "$(lines "$work/demo/data2.txt")" -eq 336
check "growth log has six club sections" test "$(lines "$work/demo/out2.txt")" -eq 396
check "report file has 48 lines" test "$(lines "$work/demo/teamscan.txt")" -eq 48
check "backups hold the league before the season" cmp -s "$work/demo/data.bak" <(
  awk '{ $3 = $3 - 1; printf "%s %d %d %s\n", $1, $2, $3, $4 }' "$work/demo/data.txt")
check "report file is Shift-JIS" iconv -f CP932 -t UTF-8 "$work/demo/teamscan.txt" -o /dev/null
check "no temporary file left behind" test -z "$(ls "$work/demo" | grep '\.tmp$')"
# Its last lines are typed as printed: every program on PATH, into the league, its first command.
next=$(sed -n '/^== the six programs/,$p' <<<"$out" | grep '^   ' | sed 's/#.*//')
check "run command ends with what to type next" test "$(grep -c . <<<"$next")" -eq 3
check "and those lines work as printed" bash -c 'PATH=/usr/bin:/bin && eval "$1" >/dev/null &&
  for p in league leaguegen agerun teamscan rookiegen importgen; do command -v $p >/dev/null || exit 1; done' _ "$next"

# 2. Install, then start a league from the installed data.
prefix=$work/prefix
check "cmake --install succeeds" bash -c "cmake --install '$build' --prefix '$prefix' >/dev/null"
for p in leaguegen agerun teamscan rookiegen importgen league; do
  check "installed bin/$p" test -x "$prefix/bin/$p"
done
for f in teamdata.txt SEdata.txt NAdata.txt importgen.txt; do
  check "installed share/league/$f" cmp -s "$prefix/share/league/$f" "$src/data/$f"
done
check "league new creates a league directory" bash -c "'$prefix/bin/league' new '$work/mine' >/dev/null"
check "installed leaguegen runs in it" bash -c "cd '$work/mine' && '$prefix/bin/leaguegen' >/dev/null"
check "installed rookiegen runs in it" bash -c "cd '$work/mine' && '$prefix/bin/rookiegen' >/dev/null"
check "installed importgen runs in it" bash -c "cd '$work/mine' && '$prefix/bin/importgen' >/dev/null"
check "league directory holds 396 registered players" test "$(lines "$work/mine/data.txt")" -eq 396
before=$(cat "$work/mine"/data.txt | md5sum)
err=$("$prefix/bin/league" new "$work/mine" 2>&1 >/dev/null)
check "league new refuses an existing league directory with exit 1" test $? -eq 1
check "and says what is in the way" grep -q "not empty (holds NAdata.txt, SEdata.txt, data.txt and " <<<"$err"
check "and leaves it alone" test "$(cat "$work/mine"/data.txt | md5sum)" = "$before"
hint=$(cd "$work" && "$prefix/bin/league" new "it's mine")
check "league new quotes the hint it prints" test "$(tail -1 <<<"$hint")" = "next: cd 'it'\''s mine' && leaguegen"
check "and the hint works as printed" bash -c 'PATH=$1:$PATH && cd "$2" && eval "${3#next: }" >/dev/null' _ \
  "$prefix/bin" "$work" "$(tail -1 <<<"$hint")"
check "where the league is then made" test -s "$work/it's mine/out.txt"
check "installed league shows the installed league" bash -c "cd '$work/mine' && '$prefix/bin/league' show 1 --squad 1 | grep -c . | grep -qx 29"

# 3. Each program's command line: --help and --version exit 0, anything else 2, nothing changes.
mkdir "$work/args"
for p in leaguegen agerun teamscan rookiegen importgen league; do
  exe=$build/$p/$p
  check "$p --help prints its usage" bash -c "cd '$work/args' && '$exe' --help | grep -q '^usage: $p'"
  check "$p --version prints its version" bash -c "cd '$work/args' && '$exe' --version | grep -Eq '^$p [0-9]+\.[0-9]+'"
  (cd "$work/args" && "$exe" --bogus >/dev/null 2>&1)
  check "$p --bogus exits 2" test $? -eq 2
done
check "league help sign prints the usage of league sign --help" \
  cmp -s <("$build/league/league" help sign) <(cd "$work/args" && "$build/league/league" sign --help)
check "no command line wrote a file" test -z "$(ls -A "$work/args")"

echo "user path: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
