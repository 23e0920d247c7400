/*
 * Forms the two ends of a short report line once for reuse, and carries out a whole report where
 * the line cannot go straight into the console's buffer. A size of 0 in either end tells the
 * search to take the general way.
 */
#include "search/report.h"

#include "shared/line.h"
#include "shared/pc_keys.h"

namespace velundra::report_line {

TargetEnd target_end(std::int32_t target) {
  TargetEnd end = {};
  if (target < 0 || static_cast<std::uint32_t>(target) >= kShortValues) return end;
  end.text[0] = '=';
  char* p = put_short(end.text + 1, static_cast<std::uint32_t>(target));
  *p++ = ' ';
  *p++ = '\n';
  // Target 7 gives "=7", a space and the line break: size 4.
  end.size = static_cast<std::size_t>(p - end.text);
  return end;
}

NumberHead number_head(std::uint32_t first, std::uint32_t count) {
  NumberHead head = {};
  const std::uint32_t thousands = first / 1000, last = first + count - 1;
  // With first 12990 and count 27, last is 13016, in another thousand, so the size stays 0.
  if (count == 0 || last >= 1000000 || last / 1000 != thousands) return head;
  std::memcpy(head.text, kNumberHead, kNumberHeadSize);
  char* p = head.text + kNumberHeadSize;
  if (thousands != 0) p = put_short(p, thousands);
  head.size = static_cast<std::size_t>(p - head.text);
  head.thousand = 1000 * thousands;
  // After a thousand the digits need their zeros: 12034 is "12" then "034".
  head.low = (thousands != 0 ? kPaddedDecimalChunks : kDecimalChunks).data();
  return head;
}

template <int O>
void through_console(const char* steps, std::size_t len, std::int32_t a, std::int32_t b) {
  Console& out = console();
  // The line is formed where the console keeps it for writing, in one piece.
  char* const line = out.line_room(kRoom);
  // The number comes from l, which report() sets before calling.
  out.put_line(static_cast<std::size_t>(form<O>(line, l, steps, len, a, b) - line));

  // Counted before the key is read, so the total at ESC includes this line.
  ++l2;
  if (out.answers_at_once()) return;
  tik();
  if (out.getch() == kKeyEsc) {
    Line<48> total;
    total << "ESC, Toplam " << l2 << " tane bulundu.\n";
    out.write(total.view());
    out.exit(0);
  }
}

template void through_console<0>(const char*, std::size_t, std::int32_t, std::int32_t);
template void through_console<1>(const char*, std::size_t, std::int32_t, std::int32_t);
template void through_console<2>(const char*, std::size_t, std::int32_t, std::int32_t);

}  // namespace velundra::report_line
