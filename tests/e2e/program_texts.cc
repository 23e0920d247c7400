/*
 * Builds the texts a run is expected to show and picks the matching parts out of what it did show.
 * Expected reports are calculated through the reference support code, while split_lines and
 * reports_in reduce real output to the same form, so the two lists can be compared directly. The
 * remaining helpers model how a terminal wraps, trims and scrolls rows.
 */
#include "e2e/program_texts.h"

#include <sstream>

#include "support/reference.h"

namespace velundra::e2e {

// The blank before the full stop sets the prompt apart from drawn_digit's text, so a search for
// "3. rakam:" does not match "3 . rakamı".
std::string digit_prompt(int j) {
  return std::to_string(j) + " . rakamı girin (rasgele için 0 girin):";
}

std::string drawn_digit(int j) { return std::to_string(j) + ". rakam:"; }

std::string total_line(long count) { return "Toplam " + std::to_string(count) + " tane bulundu."; }

std::string esc_total_line(long count) { return "ESC, " + total_line(count); }

// Row 5 stays free: the target is on row 4, digit 1 on row 6 and the sixth number on row 11.
int entry_row(int k) { return k == 0 ? 4 : k + 5; }

std::string entry_prompt(int k) {
  if (k == 0) return kTargetPrompt;
  if (k == 6) return kSixthPrompt;
  return digit_prompt(k);
}

Range entry_range(int k) {
  if (k == 0) return {100, 999};
  if (k == 6) return {25, 100};
  return {1, 9};
}

std::vector<std::string> report_lines(const Puzzle& puzzle) {
  // The search works on the sixth number first and the first digit last.
  const std::array<std::int64_t, 6> six = {puzzle[6], puzzle[2], puzzle[3],
                                           puzzle[4], puzzle[5], puzzle[1]};
  static const char* const kLabels[] = {"(+)", "(-)", "(*)"};
  std::vector<std::string> lines;
  // The number is the calculation's own, not a count of matches, so the first report of a puzzle
  // can be 988. The label names the last operation.
  velundra::testing::for_each_calculation(six, [&](const velundra::testing::Calculation& c) {
    if (c.final_value != puzzle[0]) return;
    lines.push_back("komb.:" + std::to_string(c.number) + ", " + kLabels[c.last_op] +
                    "islem: " + c.text);
  });
  return lines;
}

// Takes the last occurrence of `before`, and only digits may follow: "6. sayı:50" gives 50, a
// trailing blank gives nothing. At most nine digits are accepted, which keeps the value within a
// 32-bit long.
std::optional<long> number_after(std::string_view line, std::string_view before) {
  const std::size_t at = line.rfind(before);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view digits = line.substr(at + before.size());
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  long value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// A final line break adds no empty line, and a last line without one is still returned.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> reports_in(const std::vector<std::string>& lines) {
  std::vector<std::string> reports;
  for (const std::string& line : lines)
    if (line.starts_with("komb.:")) reports.push_back(line);
  return reports;
}

std::string on_screen(const std::string& line) {
  std::string row = line;
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

std::vector<std::string> stacked(const std::vector<std::string>& rows, int columns) {
  std::vector<std::string> out;
  for (const std::string& row : rows) {
    std::string piece;
    int cells = 0;
    for (std::size_t i = 0; i < row.size();) {
      const auto b = static_cast<unsigned char>(row[i]);
      // The lead byte gives the length of the UTF-8 character, so "ş" is two bytes but one cell
      // and is never split.
      const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      // Tested before a character is added, so a row of exactly `columns` cells makes one piece
      // and an empty row still makes one.
      if (cells == columns) {
        out.push_back(on_screen(piece));
        piece.clear();
        cells = 0;
      }
      piece += row.substr(i, n);
      ++cells;
      i += n;
    }
    out.push_back(on_screen(piece));
  }
  return out;
}

std::vector<std::string> in_view(std::vector<std::string> lines, int height) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  lines.emplace_back();  // the cursor's row
  const auto rows = static_cast<std::size_t>(height);
  // Rows leave from the top: 30 filled rows and the cursor's make 31, so a height of 24 drops the
  // first 7. Shorter lists are padded with empty rows below.
  if (lines.size() > rows) lines.erase(lines.begin(), lines.end() - static_cast<long>(rows));
  lines.resize(rows);
  return lines;
}

std::vector<std::string> as_rows(const std::string& line) {
  std::vector<std::string> rows;
  // The test for 0 gives an empty line its one row. Cutting is by bytes, which equal columns only
  // for ASCII text such as the report labels.
  for (std::size_t at = 0; at == 0 || at < line.size(); at += 80) {
    std::string part = line.substr(at, 80);
    while (!part.empty() && part.back() == ' ') part.pop_back();
    rows.push_back(part);
  }
  return rows;
}

}  // namespace velundra::e2e
