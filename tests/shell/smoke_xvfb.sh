#!/usr/bin/env bash
# Smoke test of the real program: starts `orlu MISSION` in a virtual X server with a configuration
# folder of its own, waits for the window "Orlu - NAME", closes it from the keyboard through the
# File menu (Alt+F, then X), and checks that the program ended normally and wrote ORLU.INI.
# Usage: smoke_xvfb.sh ORLU_BINARY MISSION_FILE. Exit status 77: skipped (no mission corpus).
set -euo pipefail

readonly WAIT_SECONDS=60

orlu=$1
mission=$2

if [[ ${ORLU_SMOKE_INNER:-} != 1 ]]; then
  if [[ ! -f $mission ]]; then
    echo "no mission corpus at $mission: smoke test skipped"
    exit 77
  fi
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "error: $tool is not installed" >&2; exit 1; }
  done
  # A server of its own on a free display number; the test's own X clients only.
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" env ORLU_SMOKE_INNER=1 bash "$0" "$@"
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/orlu-smoke.XXXXXX")
orlu_pid=
cleanup() {
  if [[ -n $orlu_pid ]] && kill -0 "$orlu_pid" 2>/dev/null; then kill "$orlu_pid"; fi
  rm -rf -- "$scratch"
}
trap cleanup EXIT

export XDG_CONFIG_HOME=$scratch/config
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
name=$(basename "$mission")
cp -- "$mission" "$scratch/$name"

"$orlu" "$scratch/$name" &
orlu_pid=$!

# The caption appears once the start-up load is done. xdotool's name is a pattern: escape the dots.
pattern="^Orlu - ${name//./\\.}\$"
window=
for ((i = 0; i < WAIT_SECONDS * 4; i++)); do
  window=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)
  [[ -n $window ]] && break
  kill -0 "$orlu_pid" 2>/dev/null || { echo "error: orlu ended before its window appeared" >&2; exit 1; }
  sleep 0.25
done
[[ -n $window ]] || { echo "error: no window titled 'Orlu - $name' within ${WAIT_SECONDS}s" >&2; exit 1; }
echo "window $window: $(xdotool getwindowname "$window")"

# No window manager runs here, so the test gives the window the keyboard itself.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers --delay 100 alt+f
xdotool key --clearmodifiers --delay 100 x

status=
for ((i = 0; i < WAIT_SECONDS * 4; i++)); do
  if ! kill -0 "$orlu_pid" 2>/dev/null; then
    status=0
    wait "$orlu_pid" || status=$?
    orlu_pid=
    break
  fi
  sleep 0.25
done
[[ -n $status ]] || { echo "error: orlu did not exit after File, Exit" >&2; exit 1; }  # cleanup ends it
((status == 0)) || { echo "error: orlu exited with status $status" >&2; exit 1; }

settings=$XDG_CONFIG_HOME/orlu/ORLU.INI
[[ -f $settings ]] || { echo "error: $settings was not written" >&2; exit 1; }
grep -qx "Default=$scratch/$name" "$settings" || { echo "error: Files/Default missing in $settings" >&2; cat "$settings" >&2; exit 1; }
grep -qx "MissionDir=$scratch" "$settings" || { echo "error: MissionDir missing in $settings" >&2; cat "$settings" >&2; exit 1; }
echo "orlu exited normally and wrote $settings"
