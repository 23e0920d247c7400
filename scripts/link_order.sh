#!/usr/bin/env bash
# Fails when a library of the program uses a symbol that only a library it
# may not use defines: a link cycle, or a layer reaching up. Each library may
# use only those listed after it below (and what they may use), as
# src/CMakeLists.txt links them; the check reads the static libraries with nm.
#   scripts/link_order.sh BUILD_DIR [NM]
# BUILD_DIR: a built build directory (any preset); NM: the nm for its target
# (default nm; the MinGW-w64 and arm64 builds pass their own).
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR [NM]}
nm=${2:-nm}
lib_dir=$build/src

# library : what it may use, below it
layers=(
  "velundra_engine:"
  "velundra_dialogue:velundra_engine"
  "velundra_console:velundra_engine"
  "velundra_windows_console_pure:velundra_engine"
  "velundra_charset:velundra_engine"
  "velundra_terminal:velundra_dialogue velundra_console velundra_charset velundra_engine"
  "velundra_windows_console:velundra_dialogue velundra_console velundra_windows_console_pure velundra_engine"
  "velundra_page_console:velundra_console velundra_engine"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
present=()
for layer in "${layers[@]}"; do
  lib=${layer%%:*}
  archive=$lib_dir/lib$lib.a
  [ -f "$archive" ] || continue
  present+=("$layer")
  "$nm" --defined-only -g "$archive" 2>/dev/null | awk 'NF == 3 && $2 != "U" {print $3}' |
    sort -u >"$work/$lib.defined"
  "$nm" --undefined-only "$archive" 2>/dev/null | awk '$1 == "U" {print $2}' | sort -u \
    >"$work/$lib.undefined"
done
[ ${#present[@]} -gt 0 ] || { echo "link_order: no libraries in $lib_dir" >&2; exit 1; }

status=0
for layer in "${present[@]}"; do
  lib=${layer%%:*}
  allowed=" $lib ${layer#*:} "
  for other in "${present[@]}"; do
    dep=${other%%:*}
    [[ $allowed == *" $dep "* ]] && continue
    # Used here, defined there, and defined in nothing this library may use.
    used=$(comm -12 "$work/$lib.undefined" "$work/$dep.defined")
    for ok in $allowed; do
      [ -f "$work/$ok.defined" ] || continue
      used=$(comm -23 <(printf '%s\n' "$used") "$work/$ok.defined")
    done
    used=$(printf '%s\n' "$used" | sed '/^$/d')
    if [ -n "$used" ]; then
      echo "link_order: $lib uses what only $dep defines:" >&2
      printf '%s\n' "$used" | c++filt | sed 's/^/  /' >&2
      status=1
    fi
  done
done
[ $status -eq 0 ] && echo "link_order: ${#present[@]} libraries, none reaches above itself"
exit $status
