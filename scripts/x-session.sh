#!/usr/bin/env bash
# Runs a command on a desktop of its own: a private X server (Xvfb, one screen of 1280 x 800
# unless --screen or QUILLORY_X_SCREEN names another size, on the first free display) with
# the openbox window manager, as a person's desktop places, frames and stacks the program's
# windows. The command starts once the window manager manages the screen, with
# QUILLORY_X_SCREEN naming the screen's size; the server and the window manager end with
# it, and the command's exit status is the script's.
#
#   scripts/x-session.sh build/tests/test_desktop --gtest_filter='Engines/X11*'
#   scripts/x-session.sh --screen 800x600 build/tests/test_desktop --gtest_filter='Screen800x600/*'
#   scripts/x-session.sh --screen 1920x1080 taskset -c 3 build-rel/bench/bench_RecordWindowFirstOpenBench --x-display
set -euo pipefail

usage="usage: x-session.sh [--screen WIDTHxHEIGHT] command [arguments...]"
screen=${QUILLORY_X_SCREEN:-1280x800}
if [ "${1-}" = --screen ]; then
  screen=${2-}
  shift 2 || { echo "$usage" >&2; exit 2; }
fi
if ! [[ $screen =~ ^[1-9][0-9]{2,4}x[1-9][0-9]{2,4}$ ]]; then
  echo "x-session: the screen size is WIDTHxHEIGHT in pixels, as 1920x1080, not '$screen'" >&2
  exit 2
fi
if [ $# -eq 0 ]; then
  echo "$usage" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quillory-x.XXXXXX")
server_pid=""
wm_pid=""
cleanup() {
  local pid
  for pid in "$wm_pid" "$server_pid"; do
    if [ -n "$pid" ]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

# Both report through a pipe that this script holds open for reading and writing, so that
# a server or window manager that never reports ends the wait at its time limit.
mkfifo "$work/display" "$work/ready"
exec {display_fd}<>"$work/display" {ready_fd}<>"$work/ready"

Xvfb -displayfd "$display_fd" -screen 0 "${screen}x24" -nolisten tcp >"$work/server.log" 2>&1 &
server_pid=$!
if ! read -r -t 30 -u "$display_fd" display || [ -z "$display" ]; then
  echo "x-session: the X server did not start" >&2
  cat "$work/server.log" >&2
  exit 1
fi
export DISPLAY=":$display"
unset WAYLAND_DISPLAY

# openbox runs its start-up command once it manages the screen; the packaged settings, not
# the user's own.
config=()
[ -f /etc/xdg/openbox/rc.xml ] && config=(--config-file /etc/xdg/openbox/rc.xml)
openbox --sm-disable "${config[@]}" --startup "sh -c 'echo ready > \"$work/ready\"'" >"$work/wm.log" 2>&1 &
wm_pid=$!
if ! read -r -t 30 -u "$ready_fd" _; then
  echo "x-session: the window manager did not start" >&2
  cat "$work/wm.log" >&2
  exit 1
fi

exec {display_fd}>&- {ready_fd}>&-

status=0
QUILLORY_X_SCREEN=$screen QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
