#!/usr/bin/env bash
# Runs a command on an X display of its own: Xvfb (a real X server, drawing into memory)
# with the openbox window manager, so that windows are mapped, framed and painted as on a
# desktop. Both end with the command; its exit code is the script's.
#
#   bench/on-x-display.sh taskset -c 3 ./build-rel/bench/bench_RecordWindowFirstOpenBench --x-display
set -euo pipefail
if [ $# -eq 0 ]; then
  echo "usage: $0 command [arguments...]" >&2
  exit 2
fi
for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 2; }
done

folder=$(mktemp -d /tmp/quillory-x-display.XXXXXX)
xvfb=""
wm=""
finish() {
  for started in $wm $xvfb; do
    kill "$started" 2>/dev/null || true
    wait "$started" 2>/dev/null || true
  done
  rm -rf "$folder"
}
trap finish EXIT

# The server picks a free display number itself and writes it when it is ready.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$folder/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$folder/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$folder/display" ] || { echo "$0: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$folder/display")"

openbox --sm-disable >"$folder/openbox.log" 2>&1 &
wm=$!
# The window manager is ready once it names itself on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
  { echo "$0: openbox did not start" >&2; cat "$folder/openbox.log" >&2; exit 1; }

export QT_QPA_PLATFORM=xcb
set +e
"$@"
code=$?
set -e
exit $code
