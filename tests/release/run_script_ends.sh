#!/usr/bin/env bash
# scripts/run.sh ends within 5 s of the wizard's window being closed by its close box,
# with exit code 0 and no process of its Wine prefix left, on a virtual screen of its own.
# Prints the time from the click to the script's end.
#   tests/release/run_script_ends.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export QM_WINEPREFIX=${QM_WINEPREFIX:-$root/build/wineprefix-run-test}
log=$(mktemp)
trap 'rm -f "$log"' EXIT

unset DISPLAY
"$root/scripts/run.sh" >"$log" 2>&1 &
run=$!
fail() {
  echo "run_script_ends: $*" >&2
  cat "$log" >&2
  # A run.sh that waits on Wine takes its signal only once Wine of its prefix has ended.
  WINEPREFIX=$QM_WINEPREFIX wineserver -k 2>/dev/null || true
  kill "$run" 2>/dev/null || true
  exit 1
}

display=""
for _ in $(seq 900); do
  display=$(sed -n 's/^Quillmark runs on display \(:[0-9]*\);.*/\1/p' "$log")
  [ -n "$display" ] && break
  kill -0 "$run" 2>/dev/null || fail "run.sh ended before the wizard started"
  sleep 0.2
done
[ -n "$display" ] || fail "run.sh never told its display"

# The wizard's caption is the only one in Wine's active caption colour; its close box sits
# at the caption's right end.
caption='#3296FA'
box=""
for _ in $(seq 150); do
  box=$(import -display "$display" -window root png:- 2>/dev/null |
        convert - -fill black +opaque "$caption" -fill white -opaque "$caption" -format '%@' info: 2>/dev/null) || true
  width=${box%%x*}
  [ -n "$width" ] && [ "$width" -gt 100 ] 2>/dev/null && break
  box=""
  sleep 0.2
done
[ -n "$box" ] || fail "the wizard's window never showed"
IFS='x+' read -r w h x y <<<"$box"
sleep 1  # the window has shown; let it settle before the click
DISPLAY=$display xdotool mousemove $((x + w - 9)) $((y + h / 2)) click 1
clicked=$(date +%s%N)

for _ in $(seq 100); do
  kill -0 "$run" 2>/dev/null || break
  sleep 0.05
done
ended=$(date +%s%N)
kill -0 "$run" 2>/dev/null && fail "run.sh still running 5 s after the close box was clicked"
status=0
wait "$run" || status=$?
[ "$status" -eq 0 ] || fail "run.sh ended with exit code $status"

# Every Wine process of the prefix names it in its environment.
left=$(grep -lsz "^WINEPREFIX=$QM_WINEPREFIX\$" /proc/[0-9]*/environ || true)
[ -z "$left" ] || fail "processes of the prefix left: $left"
xdpyinfo -display "$display" >/dev/null 2>&1 && fail "the virtual screen $display is still up"
echo "run_script_ends: run.sh ended $(( (ended - clicked) / 1000000 )) ms after the close box was clicked"
