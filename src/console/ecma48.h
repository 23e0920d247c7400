// The ECMA-48 control sequences the program emits, named once. The screen
// asks for the first three and the entry's echo (line_editor.cc) for the
// last three, on the program's 80 x 25 screen; its copy (screen_copy.cc)
// sends them to the terminal where they land the same there, and CUP, LF
// and DL for the terminal's own rows where it is of another size. What a
// terminal shows after them (terminal_grid.cc) and the Windows console's
// reading of the output (windows/screen_sequences.cc) take them back apart.
//
//   ED 2  ESC [2J      erase the whole display; the cursor stays (clrscr)
//   CUP   ESC [r;cH    the cursor to row r, column c, from 1 (gotoxy);
//         ESC [H       without parameters: home, row 1 column 1
//   DL    ESC [M       delete the cursor's row; the rows below move up (delline,
//                      once for each terminal row the program's row takes)
//   CUU   ESC [nA      the cursor up n rows (an erase back across a wrap)
//   CHA   ESC [nG      the cursor to column n of its row
//   EL    ESC [K       blank from the cursor to the row's end
//
// Besides these the program writes text, CR, LF and BS, and BEL to the
// terminal (never to standard output) for the click.
#pragma once

#include <string_view>

namespace velundra::ecma48 {

inline constexpr char kEsc = '\x1b';
inline constexpr std::string_view kCsi = "\x1b[";  // ESC [: a control sequence begins

// Final bytes.
inline constexpr char kCursorUp = 'A';         // CUU
inline constexpr char kCursorColumn = 'G';     // CHA
inline constexpr char kCursorPosition = 'H';   // CUP
inline constexpr char kEraseInDisplay = 'J';   // ED
inline constexpr char kEraseInLine = 'K';      // EL
inline constexpr char kDeleteLineFinal = 'M';  // DL

// Whole sequences.
inline constexpr std::string_view kClearAndHome = "\x1b[2J\x1b[H";  // ED 2, CUP home
inline constexpr std::string_view kDeleteLine = "\x1b[M";           // DL
inline constexpr std::string_view kEraseToRowEnd = "\x1b[K";        // EL

// CUP for a row and a column, in any Line (shared/line.h).
template <typename Text>
void cursor_position(Text& out, int row, int column) {
  out << kCsi << row << ";" << column << std::string_view(&kCursorPosition, 1);
}

}  // namespace velundra::ecma48
