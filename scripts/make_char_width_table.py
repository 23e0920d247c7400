#!/usr/bin/env python3
"""Writes src/console/char_width_table.h, the columns a terminal gives each
code point, from the Unicode Character Database of one pinned version.

  scripts/make_char_width_table.py [--ucd DIR] [--check FILE | -o FILE]

  --ucd DIR    the database's files (default /usr/share/unicode, Debian's
               unicode-data package): ReadMe.txt, UnicodeData.txt,
               EastAsianWidth.txt, PropList.txt and emoji/emoji-data.txt
  -o FILE      writes the table to FILE (default: standard output)
  --check FILE exits 1 when FILE differs from the table the files give

Exits 2 when a file is missing or unreadable, and 77 when the files are of
another Unicode version than PINNED below: a table made from other data than
the one in the tree would differ from it for that reason alone.

The widths are those of the GNU C library's wcwidth() in C.UTF-8, which
most terminals and tmux follow, by these rules:
  0  nonspacing and enclosing marks (Mn, Me); format characters (Cf) but the
     soft hyphen U+00AD (a visible hyphen where a line breaks) and the
     prepended concatenation marks (U+0600 ARABIC NUMBER SIGN and the like,
     visible signs spanning the digits after them), which take one; the
     Hangul medial vowels and final consonants U+1160..U+11FF and
     U+D7B0..U+D7FF, which join the syllable before them;
  2  East Asian Wide (W) and Fullwidth (F), unassigned code points of the
     blocks whose default is W included; Emoji_Presentation but the regional
     indicators U+1F1E6..U+1F1FF (East Asian Width N: one column alone, and
     a pair shows as one flag only in some terminals); U+3248..U+324F and
     U+4DC0..U+4DFF, symbols amid the CJK blocks drawn as wide as the
     ideographs around them (the hexagrams are W from Unicode 16 on);
  1  everything else: letters, symbols, spaces, private use, unassigned code
     points, and the control characters (the program never puts them as
     text; wcwidth() gives them -1, and 0 to U+0000).
"""

import argparse
import os
import re
import sys

PINNED = "15.0.0"
OUTPUT = "src/console/char_width_table.h"
MAX_CODE_POINT = 0x10FFFF


class DataError(Exception):
    pass


class OtherVersion(Exception):
    pass


def read_lines(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read().splitlines()
    except OSError as e:
        raise DataError(f"cannot read {path}: {e.strerror} (Debian's unicode-data package has it)")


def check_version(path, lines, pattern, pinned=PINNED):
    """The version a file's header names, which must be the pinned one."""
    for line in lines[:40]:
        m = re.search(pattern, line)
        if m:
            if m.group(1) != pinned:
                raise OtherVersion(f"{path} is of version {m.group(1)}, the table of {pinned}")
            return
    raise DataError(f"{path}: no version in its header")


def code_points(field):
    """The first and last code point of "0300" or "0300..036F"."""
    first, _, last = field.strip().partition("..")
    return int(first, 16), int(last or first, 16)


def general_categories(lines):
    """Each code point's general category; a First/Last pair is a range."""
    category = {}
    first = None
    for line in lines:
        fields = line.split(";")
        cp = int(fields[0], 16)
        if fields[1].endswith(", First>"):
            first = cp
            continue
        start = first if fields[1].endswith(", Last>") else cp
        first = None
        for c in range(start, cp + 1):
            category[c] = fields[2]
    return category


def property_ranges(lines):
    """(first, last, value) of a property file's lines, its @missing
    defaults first so that the lines listed explicitly override them."""
    defaults, listed = [], []
    for line in lines:
        m = re.match(r"#\s*@missing:\s*([0-9A-F.]+)\s*;\s*(\w+)", line)
        if m:
            defaults.append((*code_points(m.group(1)), m.group(2)))
            continue
        data = line.split("#", 1)[0].strip()
        if data:
            field, value = data.split(";")[:2]
            listed.append((*code_points(field), value.strip()))
    return defaults + listed


def widths(ucd):
    readme_path = os.path.join(ucd, "ReadMe.txt")
    check_version(readme_path, read_lines(readme_path), r"for Version (\d+\.\d+\.\d+)")
    eaw_path = os.path.join(ucd, "EastAsianWidth.txt")
    eaw_lines = read_lines(eaw_path)
    check_version(eaw_path, eaw_lines, r"EastAsianWidth-(\d+\.\d+\.\d+)\.txt")
    emoji_path = os.path.join(ucd, "emoji", "emoji-data.txt")
    emoji_lines = read_lines(emoji_path)
    # Emoji's versions have two numbers (15.0), the database's three.
    check_version(emoji_path, emoji_lines, r"Emoji Version (\d+\.\d+)", PINNED.rsplit(".", 1)[0])
    proplist_path = os.path.join(ucd, "PropList.txt")
    proplist_lines = read_lines(proplist_path)
    check_version(proplist_path, proplist_lines, r"PropList-(\d+\.\d+\.\d+)\.txt")
    category = general_categories(read_lines(os.path.join(ucd, "UnicodeData.txt")))
    proplist = property_ranges(proplist_lines)

    def each(ranges, value):
        for first, last, v in ranges:
            if v == value:
                yield from range(first, last + 1)

    width = [1] * (MAX_CODE_POINT + 1)
    for cp in each(property_ranges(eaw_lines), "W"):
        width[cp] = 2
    for cp in each(property_ranges(eaw_lines), "F"):
        width[cp] = 2
    regional_indicators = set(each(proplist, "Regional_Indicator"))
    for cp in each(property_ranges(emoji_lines), "Emoji_Presentation"):
        if cp not in regional_indicators:
            width[cp] = 2
    for cp in [*range(0x3248, 0x324F + 1), *range(0x4DC0, 0x4DFF + 1)]:
        width[cp] = 2
    one_column_formats = {0x00AD, *each(proplist, "Prepended_Concatenation_Mark")}
    for cp, cat in category.items():
        if cat in ("Mn", "Me") or (cat == "Cf" and cp not in one_column_formats):
            width[cp] = 0
    for cp in [*range(0x1160, 0x11FF + 1), *range(0xD7B0, 0xD7FF + 1)]:
        width[cp] = 0
    return width


def ranges(width, value):
    """The runs of code points of one width, as (first, last)."""
    runs = []
    for cp, w in enumerate(width):
        if w != value:
            continue
        if runs and runs[-1][1] == cp - 1:
            runs[-1][1] = cp
        else:
            runs.append([cp, cp])
    return runs


def table_text(width):
    def rows(name, runs):
        out = [f"inline constexpr CodePointRange {name}[] = {{"]
        for k in range(0, len(runs), 4):
            cells = ", ".join(f"{{0x{a:04X}, 0x{b:04X}}}" for a, b in runs[k : k + 4])
            out.append(f"    {cells},")
        out.append("};")
        return out

    lines = [
        f"// Generated by scripts/make_char_width_table.py from the Unicode Character",
        f"// Database {PINNED}: do not edit; run the script to make it anew.",
        "// The code points that take no column and those that take two, as ranges",
        "// in order; every other code point takes one.",
        "#pragma once",
        "",
        "namespace velundra::char_width_table {",
        "",
        "struct CodePointRange {",
        "  char32_t first;",
        "  char32_t last;",
        "};",
        "",
        "// clang-format off",
        *rows("kNoColumn", ranges(width, 0)),
        "",
        *rows("kTwoColumns", ranges(width, 2)),
        "// clang-format on",
        "",
        "}  // namespace velundra::char_width_table",
    ]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description="Writes the character width table.")
    parser.add_argument("--ucd", default="/usr/share/unicode")
    what = parser.add_mutually_exclusive_group()
    what.add_argument("-o", dest="output")
    what.add_argument("--check", metavar="FILE")
    args = parser.parse_args()
    name = os.path.basename(sys.argv[0])
    try:
        text = table_text(widths(args.ucd))
    except OtherVersion as e:
        print(f"{name}: {e} (PINNED in this script): install unicode-data {PINNED},"
              " or change PINNED and make the table anew", file=sys.stderr)
        return 77
    except DataError as e:
        print(f"{name}: {e}", file=sys.stderr)
        return 2
    if args.check:
        try:
            with open(args.check, encoding="utf-8") as f:
                in_tree = f.read()
        except OSError as e:
            print(f"{name}: cannot read {args.check}: {e.strerror}", file=sys.stderr)
            return 2
        if in_tree != text:
            print(f"{name}: {args.check} is not the table Unicode {PINNED} gives;"
                  f" run scripts/make_char_width_table.py -o {OUTPUT}", file=sys.stderr)
            return 1
        return 0
    if args.output:
        with open(args.output, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
