#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are missing,
# with apt-get, waiting for the dpkg lock while another apt holds it.
#   scripts/deps.sh [--locale NAME]... PACKAGE...
# A PACKAGE may be "a|b": the first of them that the archive has (for names
# with a version in them, which differ between Debian releases); any of them
# installed already is enough. --locale makes a locale (tr_TR.UTF-8) that the
# tests use, when the system lacks it. Used by play.sh and check.sh, so that
# a fresh machine needs nothing else; quiet unless it installs something.
set -euo pipefail

locales=()
wanted=()
while [ $# -gt 0 ]; do
  case $1 in
    --locale) locales+=("$2"); shift 2 ;;
    *) wanted+=("$1"); shift ;;
  esac
done

# Installing needs root: a user runs apt-get through sudo, which a minimal
# system may not have. Asked for only when something is to be installed.
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
need_root() {
  if [ ${#sudo[@]} -gt 0 ] && ! command -v sudo >/dev/null; then
    echo "deps: $1 needs root, and there is no sudo here: run this as root, or install sudo" \
      "(as root: apt-get install sudo) and give your user the right to use it" >&2
    exit 1
  fi
}
export DEBIAN_FRONTEND=noninteractive
apt_options=(-q -y -o DPkg::Lock::Timeout=600)
log=$(mktemp)
trap 'rm -f "$log"' EXIT

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}
known() {
  apt-cache show --no-all-versions "$1" >/dev/null 2>&1
}
apt() {
  "${sudo[@]}" apt-get "${apt_options[@]}" "$@" </dev/null >>"$log" 2>&1 || {
    cat "$log" >&2
    echo "deps: apt-get $* failed" >&2
    exit 1
  }
}

missing=()
for names_given in "${wanted[@]}"; do
  IFS='|' read -r -a names <<<"$names_given"
  found=""
  for name in "${names[@]}"; do
    if installed "$name"; then found=$name; break; fi
  done
  [ -n "$found" ] || missing+=("$names_given")
done

# The first of a list of names (a|b) that the archive has; the package lists are
# updated once, when a name is not found.
updated=""
pick() {
  local name
  for name in "$@"; do
    if known "$name"; then echo "$name"; return 0; fi
  done
  return 1
}
if [ ${#missing[@]} -gt 0 ]; then
  chosen=()
  for names_given in "${missing[@]}"; do
    IFS='|' read -r -a names <<<"$names_given"
    if ! choice=$(pick "${names[@]}"); then
      need_root "updating the package lists (apt-get update)"
      [ -n "$updated" ] || { apt update; updated=yes; }
      choice=$(pick "${names[@]}") || { echo "deps: none of $names_given in the archive" >&2; exit 1; }
    fi
    chosen+=("$choice")
  done
  echo "Installing: ${chosen[*]}" >&2
  need_root "installing ${chosen[*]}"
  [ -n "$updated" ] || apt update
  apt install --no-install-recommends "${chosen[@]}"
fi

for name in "${locales[@]}"; do
  # locale -a spells tr_TR.UTF-8 as tr_TR.utf8.
  normal=$(echo "$name" | sed 's/\.UTF-8$/.utf8/I')
  if ! locale -a 2>/dev/null | grep -qix "$normal"; then
    echo "Making the locale $name" >&2
    need_root "making the locale $name"
    lang=${name%%.*} charset=${name#*.}
    "${sudo[@]}" localedef -i "$lang" -f "$charset" "$name" >>"$log" 2>&1 || {
      cat "$log" >&2
      echo "deps: localedef $name failed (Debian package locales)" >&2
      exit 1
    }
  fi
done
