#!/usr/bin/env bash
# Both programs answer --help and --version with the project's version and exit status 0 without a
# display, and the editor started without one says in one line that it needs a graphical session.
# Usage: command_line_test.sh ORLU ORLU_MISSION VERSION
set -euo pipefail

orlu=$1
orlu_mission=$2
version=$3

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/orlu-command-line.XXXXXX")
trap 'rm -rf -- "$scratch"' EXIT

# run NAME PROGRAM ARGUMENTS...: runs the program with no display; its status goes to $status,
# its output to $scratch/NAME.out and .err.
run() {
  local name=$1
  shift
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$scratch/config" "$@" \
    >"$scratch/$name.out" 2>"$scratch/$name.err" </dev/null || status=$?
}

for program in "$orlu" "$orlu_mission"; do
  name=$(basename "$program")
  run "$name-version" "$program" --version
  ((status == 0)) || fail "$name --version: exit status $status"
  [[ $(<"$scratch/$name-version.out") == "$name $version" ]] ||
    fail "$name --version printed '$(<"$scratch/$name-version.out")', not '$name $version'"

  run "$name-help" "$program" --help
  ((status == 0)) || fail "$name --help: exit status $status"
  grep -q "^Usage: .*$name" "$scratch/$name-help.out" || fail "$name --help printed no usage line"
done

run orlu-window "$orlu"
((status == 1)) || fail "orlu without a display: exit status $status, not 1"
[[ ! -s $scratch/orlu-window.out ]] || fail "orlu without a display wrote on standard output"
lines=$(wc -l <"$scratch/orlu-window.err")
((lines == 1)) || fail "orlu without a display wrote $lines lines on standard error, not one"
grep -q "needs a graphical session" "$scratch/orlu-window.err" ||
  fail "orlu without a display said: $(<"$scratch/orlu-window.err")"

((failures == 0)) || exit 1
echo "Both programs answer --help and --version $version without a display; orlu asks for one."
