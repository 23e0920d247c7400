/*
 * Decodes one UTF-8 character to its code point and finds its column width by binary search in two
 * ordered range tables.
 */
#include "console/char_width.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "console/char_width_table.h"

namespace velundra {

namespace {

using char_width_table::CodePointRange;

// Whether a table of ranges in order holds c.
template <std::size_t N>
bool in(const CodePointRange (&table)[N], char32_t c) {
  // The first range starting beyond c; as ranges are in order and apart, only the one before it
  // can hold c.
  const CodePointRange* after = std::upper_bound(
      std::begin(table), std::end(table), c,
      [](char32_t code_point, const CodePointRange& r) { return code_point < r.first; });
  return after != std::begin(table) && c <= (after - 1)->last;
}

}  // namespace

char32_t utf8_code_point(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const std::size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (n == 1 || bytes.size() != n) return lead;
  // The mask drops the lead's length bits: for C3 A7, 0xC3 & 0x1F is 3, then 3 << 6 | 0x27 gives
  // 0xE7.
  char32_t c = lead & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(bytes[k]) & 0x3F);
  return c;
}

int column_width(char32_t c) {
  using char_width_table::kNoColumn;
  using char_width_table::kTwoColumns;
  // ASCII, Latin-1 and the rest before the tables' first range.
  if (c < kNoColumn[0].first && c < kTwoColumns[0].first) return 1;
  // Asked first, so a character in both tables would take no column.
  if (in(kNoColumn, c)) return 0;
  return in(kTwoColumns, c) ? 2 : 1;
}

}  // namespace velundra
