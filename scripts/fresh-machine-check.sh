#!/usr/bin/env bash
# Proves the README's quick start on a fresh machine: builds a minimal Debian 12 root with
# debootstrap, puts a clean clone of this checkout's HEAD into it and runs the README's two
# commands there exactly as written, as root, with nothing installed but the base system.
# Reports each command's exit status and time; exits 1 when either fails. The sanitizer and fuzz
# stages of the test command have run on the host already and are not repeated in the root: what
# the root proves is that the two commands install what they need and pass.
# Needs root. The root is made under LEAGUE_FRESH_ROOT_PARENT (default /var/tmp) and removed,
# with everything mounted in it, however the script ends.
set -euo pipefail
export PATH=$PATH:/usr/sbin:/sbin
top=$(cd "$(dirname "$0")/.." && pwd)
suite=bookworm
# A guard against a hang: the test command took 40 minutes on a 2-core machine under a load of 8,
# and this still ends (and cleans up) before a 90-minute CI job would be cut off.
limit=60m

die() { echo "fresh-machine-check: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || die "needs root (it runs debootstrap, mount and chroot)"
command -v git >/dev/null || die "needs git: the check runs on a clean clone of the checkout"
# The checkout may belong to another user than root; reading it is all this script does with it.
git() { command git -c safe.directory='*' "$@"; }
head=$(git -C "$top" rev-parse --verify HEAD 2>/dev/null) ||
  die "$top is not a git checkout; the check runs on a clean clone of its HEAD"

# The commands of the README's quick start: the lines of its sh blocks (its other blocks show
# what the commands print).
mapfile -t commands < <(awk '/^## / { quick = /^## Quick start/ }
                             quick && /^```/ { if (block) block = sh = 0
                                               else { block = 1; sh = /^```sh/ }
                                               next }
                             quick && sh && NF' "$top/README.md")
[ ${#commands[@]} -eq 2 ] ||
  die "expected two commands in the README's quick start, found ${#commands[@]}"

# The Debian mirror this machine's apt already uses: an entry that serves the suite, or the host's
# own release when the host is Debian. Empty means debootstrap's default.
find_mirror() {
  local host_suite="" f uri s found=""
  # shellcheck disable=SC1091
  if [ -r /etc/os-release ] && [ "$(. /etc/os-release; echo "${ID:-}")" = debian ]; then
    host_suite=$(. /etc/os-release; echo "${VERSION_CODENAME:-}")
  fi
  { for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      # deb [options] URI SUITE COMPONENTS...
      awk '{ sub(/#.*/, "") } $1 == "deb" { sub(/\[[^]]*\]/, ""); print $2, $3 }' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      # Stanzas of "Field: values" lines, separated by blank lines.
      awk 'function flush(  n, m, i, j, u, s) {
             if (types ~ / deb( |$)/ && enabled != "no") {
               n = split(uris, u, " "); m = split(suites, s, " ")
               for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print u[i], s[j]
             }
             types = uris = suites = enabled = ""
           }
           /^#/ { next }
           /^[ \t]*$/ { flush(); next }
           { field = tolower($1); $1 = "" }
           field == "types:" { types = $0 }
           field == "uris:" { uris = $0 }
           field == "suites:" { suites = $0 }
           field == "enabled:" { enabled = tolower($2) }
           END { flush() }' "$f"
    done
  } | while read -r uri s; do
    # Reads every line, so that no writer of the pipe is cut off.
    [ -z "$found" ] || continue
    case $uri in http://* | https://*) ;; *) continue ;; esac
    if [ "$s" = "$suite" ] || { [ -n "$host_suite" ] && [ "$s" = "$host_suite" ]; }; then
      found=${uri%/}
      echo "$found"
    fi
  done
}

work="" root=""
# Ends whatever still runs inside the root: after Ctrl-C, a timeout or a command that left a
# process behind, those processes would keep its mounts busy.
stop_root_processes() {
  local process found
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    found=0
    for process in /proc/[0-9]*; do
      if [ "$(readlink "$process/root" 2>/dev/null)" = "$root" ]; then
        kill -KILL "${process#/proc/}" 2>/dev/null || true
        found=1
      fi
    done
    [ "$found" = 0 ] && return 0
    # Polls until they are gone: a killed process leaves /proc once its parent has reaped it.
    sleep 1
  done
}
# Lists the mount points inside the root, deepest last.
root_mounts() { awk -v root="$root/" 'index($5, root) == 1 { print $5 }' /proc/self/mountinfo; }
cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  if [ -n "$work" ]; then
    stop_root_processes
    local mount
    for mount in $(root_mounts | tac); do
      umount "$mount" 2>/dev/null || umount -l "$mount" || true
    done
    if [ -n "$(root_mounts)" ]; then
      echo "fresh-machine-check: still mounted, left $work in place:" >&2
      root_mounts >&2
      status=1
    else
      # --one-file-system: never reach through a mount into the host, whatever is left.
      rm -rf --one-file-system "$work"
    fi
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

if ! command -v debootstrap >/dev/null; then
  echo "installing debootstrap" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q debootstrap
fi

parent=${LEAGUE_FRESH_ROOT_PARENT:-/var/tmp}
# The physical path: /proc and the mount table name the root by it.
work=$(cd "$(mktemp -d "$parent/league-fresh.XXXXXX")" && pwd -P)
root=$work/root
mirror=$(find_mirror)
echo "fresh-machine-check: Debian $suite minbase from ${mirror:-the default mirror} in $root"
start=$SECONDS
if ! debootstrap --variant=minbase "$suite" "$root" ${mirror:+"$mirror"} >"$work/debootstrap.log" 2>&1; then
  tail -n 30 "$work/debootstrap.log" >&2
  die "debootstrap failed"
fi
echo "fresh-machine-check: base system ready in $((SECONDS - start))s"

git clone -q --no-local "$top" "$root/root/league"
git -C "$root/root/league" checkout -q --detach "$head"

mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys" 2>/dev/null || mount --bind -o ro /sys "$root/sys"
# Private, so that what is mounted below the root's /dev never shows up in the host's /dev.
mount --bind /dev "$root/dev"
mount --make-private "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount --make-private "$root/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# Packages install their services without starting them: nothing outlives a command in the root.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"

results=()
failed=0
for command in "${commands[@]}"; do
  echo
  echo "=== fresh machine: $command"
  start=$SECONDS
  status=0
  timeout -k 30 "$limit" \
    chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LEAGUE_SKIP_FRESH_MACHINE=1 \
      LEAGUE_SKIP_SANITIZERS=1 LEAGUE_FUZZ_SECONDS=0 \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      /bin/bash -c "cd /root/league && $command" </dev/null &
  # Waits in the background: a Ctrl-C or TERM then reaches the trap at once, which ends everything
  # in the root. Run in the foreground, the command would have to end first, and apt, for one,
  # carries on through Ctrl-C while it installs.
  wait $! || status=$?
  elapsed=$((SECONDS - start))
  stop_root_processes
  results+=("$(printf '  %-22s exit %-3s %dm%02ds' "$command" "$status" $((elapsed / 60)) $((elapsed % 60)))")
  echo "=== fresh machine:${results[-1]}"
  [ "$status" = 0 ] || failed=1
done

echo
echo "fresh-machine-check: the README's commands on Debian $suite minbase, clone of ${head:0:12}:"
printf '%s\n' "${results[@]}"
exit "$failed"
