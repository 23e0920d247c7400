#!/bin/sh
# Fails when a manual page draws any warning from groff (on the terminal
# devices man uses) or from mandoc, when mandoc is there, or holds bytes
# other than ASCII (special characters go through roff escapes).
set -u
page=$1
status=0

if ! command -v groff >/dev/null 2>&1; then
  echo "groff not found (Debian package groff-base)" >&2
  exit 1
fi

if LC_ALL=C grep -n '[^[:print:][:space:]]' "$page" >&2; then
  echo "$page: bytes other than printable ASCII (above)" >&2
  status=1
fi

# -z would skip the output stage, where a missing glyph is noticed.
for device in utf8 ascii latin1; do
  warnings=$(groff -ww -man -T"$device" "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "groff -T$device:" >&2
    echo "$warnings" >&2
    status=1
  fi
done

if command -v mandoc >/dev/null 2>&1; then
  # STYLE messages are matters of taste; warnings and errors fail.
  if ! mandoc -Tlint -Wwarning "$page" >&2; then status=1; fi
fi

exit $status
