#!/usr/bin/env bash
# scripts/setup against stand-in system commands: who installs the missing packages, and a
# clear stop when the user is neither root nor has sudo.
#   SetupScriptTest.sh path/to/scripts/setup
set -uo pipefail
setup=$1
bash=$(command -v bash)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A PATH of stand-ins only: id reports $FAKE_UID, dpkg-query reports every package installed
# when $FAKE_INSTALLED is 1 and none otherwise, apt-get and sudo write what they were asked.
make_bin() {
  local bin=$work/bin-$1 with_sudo=$2
  mkdir -p "$bin"
  ln -s "$(command -v grep)" "$bin/grep"
  printf '#!%s\necho "$FAKE_UID"\n' "$bash" > "$bin/id"
  printf '#!%s\n[ "$FAKE_INSTALLED" = 1 ] && echo "install ok installed"\nexit 0\n' "$bash" > "$bin/dpkg-query"
  printf '#!%s\necho "apt-get $*" >> "$LOG"\n' "$bash" > "$bin/apt-get"
  if [ "$with_sudo" = yes ]; then
    printf '#!%s\necho "sudo $1" >> "$LOG"\nexec "$@"\n' "$bash" > "$bin/sudo"
  fi
  chmod +x "$bin"/*
  echo "$bin"
}

# run NAME UID INSTALLED WITH_SUDO: runs the script, leaving its status, output and log.
run() {
  local bin
  bin=$(make_bin "$1" "$4")
  LOG=$work/$1.log
  : > "$LOG"
  env -i PATH="$bin" LOG="$LOG" FAKE_UID="$2" FAKE_INSTALLED="$3" "$bash" "$setup" > "$work/$1.out" 2>&1
  status=$?
  out=$(cat "$work/$1.out")
  log=$(cat "$LOG")
}

check() {
  if ! eval "$2"; then
    echo "FAILED: $1"
    echo "  status: $status"
    echo "  output: $out"
    echo "  log: $log"
    failures=$((failures + 1))
  fi
}

run nothing-missing 1000 1 no
check "nothing missing: nothing installed, no message" '[ $status -eq 0 ] && [ -z "$log" ] && [ -z "$out" ]'

run neither 1000 0 no
check "neither root nor sudo: a stop with status 1" '[ $status -eq 1 ]'
check "neither root nor sudo: the message says why" '[[ $out == *"installing them needs root or sudo"* ]]'
check "neither root nor sudo: the message names the missing packages" '[[ $out == *"qt6-base-dev"* && $out == *"libeigen3-dev"* ]]'
check "neither root nor sudo: apt-get is not run" '[ -z "$log" ]'

run with-sudo 1000 0 yes
check "with sudo: success" '[ $status -eq 0 ]'
check "with sudo: apt-get runs through sudo" '[[ $log == "sudo apt-get"*"apt-get update"*"sudo apt-get"*"apt-get install"*"qt6-base-dev"* ]]'

run as-root 0 0 no
check "as root: success" '[ $status -eq 0 ]'
check "as root: apt-get runs itself" '[[ $log == "apt-get update"*"apt-get install"*"qt6-base-dev"* ]] && [[ $log != *sudo* ]]'

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
