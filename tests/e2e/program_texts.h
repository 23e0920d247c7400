// The program's own texts as a person sees them at the terminal, and the
// report lines of a puzzle as the calculations give them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/program_texts.h"

namespace velundra::e2e {

using texts::kBannerFiveSteps;
using texts::kBannerTitle;
using texts::kBetaMarker;
using texts::kClosingLine1;
using texts::kClosingLine2;
using texts::kDrawnSixth;
using texts::kDrawnTarget;
using texts::kSixthPrompt;
using texts::kTargetPrompt;

// The prompt of digit j, 1 to 5.
std::string digit_prompt(int j);
// The line of a drawn digit j, without its value.
std::string drawn_digit(int j);

std::string total_line(long count);
std::string esc_total_line(long count);

// The screen row on which number k (0 target, 1 to 5 digits, 6 the sixth) is
// asked, and its prompt.
int entry_row(int k);
std::string entry_prompt(int k);
// That row once `typed` has been typed after the prompt.
std::string entered(int k, const std::string& typed);

// One number of the entry, the range it must lie in.
struct Range {
  long low;
  long high;
};
Range entry_range(int k);

// The seven numbers as entered: target, five digits, sixth.
using Puzzle = std::array<long, 7>;

// Every report line of a complete run over the puzzle, in order, as the
// calculations in combination order give them.
std::vector<std::string> report_lines(const Puzzle& puzzle);

// A report line as the screen shows it: 80 columns to a row.
std::vector<std::string> as_rows(const std::string& line);

// The number that ends `line` right after `before`, as in "6. sayı:50".
std::optional<long> number_after(std::string_view line, std::string_view before);

// The lines of a run's output, without their line breaks, and the report
// lines among them.
std::vector<std::string> split_lines(const std::string& text);
std::vector<std::string> reports_in(const std::vector<std::string>& lines);

// A line as a screen row shows it, trailing blanks gone.
std::string on_screen(const std::string& line);

// The program's screen rows as a terminal `columns` wide shows them, one
// after the other, each taking as many of its rows as its text needs (the
// program's texts take a column a character), trailing blanks gone.
std::vector<std::string> stacked(const std::vector<std::string>& rows, int columns);
// What a terminal `height` rows high shows of stacked rows with the cursor on
// the row after the last that holds something: the rows up to the cursor's,
// as many as it holds.
std::vector<std::string> in_view(std::vector<std::string> lines, int height);

// The rows of the entry's two closing lines.
inline constexpr int kClosingRow1 = 12;
inline constexpr int kClosingRow2 = 13;

// The row of the first report, or of the total, below the entry.
inline constexpr int kFirstReportRow = 14;
// At 80 columns, the row of the line that follows k reports: report k (from
// 0, as report_lines() counts them) or the total after k reports.
constexpr int report_row(int k) { return kFirstReportRow + k; }

// The typical puzzle: 523 from 3 7 2 9 4 and 75.
inline constexpr Puzzle kTypical = {523, 3, 7, 2, 9, 4, 75};
inline constexpr const char* kTypicalFirstReport =
    "komb.:988, (+)islem: 75+7=82 82*2=164 164+9=173 173*3=519 519+4=523";
inline constexpr int kTypicalReports = 188;
inline constexpr const char* kTypicalSecondReportStart = "komb.:15758, ";

}  // namespace velundra::e2e
