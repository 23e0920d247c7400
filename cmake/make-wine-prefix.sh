#!/bin/sh
# Makes the wine prefix PREFIX for the Windows tests and sees a program start
# in it; a prefix whose first program fails (a fresh one sometimes cannot load
# kernel32.dll) is removed and made again, once. A prefix that works is left
# alone: wineboot can hang while another wine program runs in it.
#   cmake/make-wine-prefix.sh PREFIX WINE_COMMAND...
# WINE_COMMAND is wine as the tests start it, its environment (WINEPREFIX=PREFIX
# among it) included. Exits non-zero, with wine's output, when both fail.
set -u
prefix=$1
shift
log=$prefix-wineboot.log
start_log=$prefix-first-program.log

# A trivial program through the whole command; wine's own messages go to the log.
starts() {
  "$@" cmd /c echo prefix-ready </dev/null >"$start_log" 2>&1
  grep -q prefix-ready "$start_log"
}

# (Its registry files come when its server ends, some seconds after the last program.)
if [ -d "$prefix/drive_c" ] && starts "$@"; then exit 0; fi
for attempt in 1 2; do
  # The server of a prefix that failed goes with it.
  WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
  "$@" wineboot --init </dev/null >"$log" 2>&1
  if starts "$@"; then
    # Its registry on disk before the tests look for it (system.reg).
    WINEPREFIX=$prefix wineserver -w || true
    exit 0
  fi
  echo "make-wine-prefix: attempt $attempt: wineboot said:" >&2
  cat "$log" >&2
  echo "make-wine-prefix: and the first program:" >&2
  cat "$start_log" >&2
done
exit 1
