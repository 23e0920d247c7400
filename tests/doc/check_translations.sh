#!/bin/sh
# Fails when po/velundra.pot is not what the sources give (xgettext), or when
# a catalogue of po/ lacks a message or holds one that is fuzzy or fails
# msgfmt's format checks.
#   check_translations.sh SOURCE_DIR
set -u
root=$1
status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same command as the velundra_pot target (cmake/Translations.cmake).
(cd "$root" && xgettext --language=C++ --keyword=translate --from-code=UTF-8 \
  --omit-header --no-location -o "$work/velundra.pot" src/dialogue/command_line.cc) || exit 1
if ! diff -u "$root/po/velundra.pot" "$work/velundra.pot" >&2; then
  echo "po/velundra.pot is out of date: cmake --build BUILD --target velundra_pot" >&2
  status=1
fi
for po in "$root"/po/*.po; do
  msgfmt --check -o /dev/null "$po" || status=1
  msgcmp "$po" "$work/velundra.pot" || status=1
  if msgattrib --only-fuzzy "$po" | grep -q '^msgid'; then
    echo "$po: fuzzy messages" >&2
    status=1
  fi
done
exit $status
