# Sourced: a headless Wine of our own for one run. Starts Xvfb and one wineserver in a
# fresh prefix, and ends both (and every Wine process of that prefix) on exit.
#   QM_WINEPREFIX  where the prefix goes (default: build/wineprefix); it is made anew
#   QM_KEEP_PREFIX set to 1 to reuse an existing prefix (the run command does)
#   QM_SCREEN      the virtual screen, width x height (default: 1024x768)
#   QM_DPI         the screen's DPI (default: 96); the prefix is told before any program starts
#   QM_KEEP_DESKTOP set to 0 for no program that keeps Wine's desktop open (a session that
#                  waits for all its programs to end needs none)

qm_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${QM_WINEPREFIX:-$qm_root/build/wineprefix}
export WINEDEBUG=-all
export WINEARCH=win32
# No Mono or Gecko installer dialogs in a fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="

qm_wine_cleanup() {
  # -k only signals: wait until the server and its programs have gone, so that nothing of
  # the prefix outlives the session.
  wineserver -k >/dev/null 2>&1 || true
  timeout 10 wineserver -w >/dev/null 2>&1 || true
  if [ -n "${qm_xvfb_pid:-}" ]; then
    kill "$qm_xvfb_pid" >/dev/null 2>&1 || true
    wait "$qm_xvfb_pid" 2>/dev/null || true
  fi
}
trap qm_wine_cleanup EXIT
# Stopped from outside (Ctrl+C, timeout): clean up as on a normal exit.
trap 'exit 143' INT TERM

if [ -z "${DISPLAY:-}" ] || [ "${QM_HEADLESS:-1}" = 1 ]; then
  # Xvfb picks a free display itself and tells its number, so that runs started at the
  # same moment never share a screen (and its one mouse).
  qm_display_file=$(mktemp)
  Xvfb -displayfd 1 -screen 0 "${QM_SCREEN:-1024x768}x24" -nolisten tcp >"$qm_display_file" 2>/dev/null &
  qm_xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$qm_display_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$qm_display_file")"
  rm -f "$qm_display_file"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi

if [ "${QM_KEEP_PREFIX:-0}" != 1 ]; then rm -rf "$WINEPREFIX"; fi
mkdir -p "$WINEPREFIX"
# One server for the whole run: each program then starts in a fraction of a second.
wineserver -p
timeout 300 wineboot -i >/dev/null 2>&1 || true
if [ "${QM_DPI:-96}" != 96 ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$QM_DPI" /f >/dev/null 2>&1
  # Every program reads the DPI once, at its start: the ones the boot left must go.
  wineserver -k
  wineserver -w
  wineserver -p
fi
# Wine closes its desktop a few seconds after the last program on it has ended, and the next
# program to open a window starts the desktop anew as its own child: inside a test's job, which
# kills it again at the test's end, and each new start holds up that test by seconds. A program
# that lives as long as the session keeps the desktop open. Its input is this shell's, so it
# ends with the session.
if [ "${QM_KEEP_DESKTOP:-1}" = 1 ]; then
  exec {qm_desktop_keeper}> >(exec wine cmd >/dev/null 2>&1)
fi
timeout 120 wine cmd /c exit >/dev/null 2>&1 || true
