# shellcheck shell=bash
# fail MESSAGE...: ends the script that sources this file with status 1,
# MESSAGE on standard error after the script's name.
fail() {
  echo "$(basename "$0" .sh): $*" >&2
  exit 1
}
