#!/usr/bin/env bash
# Installs the Debian packages that building (and, with --test, testing) needs but the machine
# lacks. Needs root (or sudo) only when something is missing.
set -euo pipefail

installed() { dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null | grep -qx installed; }

need=()
# Building and running the programs: a compiler, CMake and the build tool it drives.
command -v cmake >/dev/null || need+=(cmake)
command -v make >/dev/null || need+=(make)
command -v g++ >/dev/null || need+=(g++)
# `league export --format sqlite` is built on the system's SQLite library.
[ -f /usr/include/sqlite3.h ] || need+=(libsqlite3-dev)
if [ "${1:-}" = "--test" ]; then
  # The test programs are built on GoogleTest.
  [ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
  # Testing: Python checks data and validates JSON against its schema, strace watches the order
  # of system calls, and the browser with its driver and a Japanese font renders generated pages.
  for package in python3 python3-jsonschema strace chromium chromium-driver fonts-ipafont-gothic; do
    installed "$package" || need+=("$package")
  done
fi
[ ${#need[@]} -eq 0 ] && exit 0

echo "installing missing packages: ${need[*]}" >&2
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q "${need[@]}"
