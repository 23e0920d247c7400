// The seam between the program and the machine it runs on: the screen,
// standard input, the keyboard, the speaker and the clock. The terminal layer
// fills it for a real run; tests fill it with a double.
#pragma once

#include <cstdint>
#include <string_view>

#include "solution_text/report_line.h"

namespace velundra {

// What one read of a number found.
enum class ReadResult {
  kNumber,    // a number was read into the variable
  kNoNumber,  // the input held something that is not a number; variable kept
  kEnded,     // the input has ended; variable kept
};

class Console {
 public:
  virtual ~Console() = default;

  // Screen: positions count from 1, column first, on 80 columns and 25 rows.
  virtual void clrscr() = 0;
  virtual void gotoxy(int column, int row) = 0;
  virtual void delline() = 0;
  // Writes UTF-8 text at the cursor; '\n' goes to column 1 of the next row.
  virtual void write(std::string_view text) = 0;

  // A report's line: a console forms it (form_report_line) where it goes
  // out. By default, in a buffer of its own, then written as by write().
  virtual void put(const ReportLine& line);

  // The next signed decimal number on standard input, as scanf("%ld") reads it.
  virtual ReadResult read_number(std::int32_t& value) = 0;

  // One key from the keyboard, 0 to 255 (ESC is 27); cursor and function keys
  // come as 0 and then their scan code.
  virtual int getch() = 0;

  // Speaker: a tone of the given pitch, silence, a wait in milliseconds.
  virtual void sound(int hz) = 0;
  virtual void nosound() = 0;
  virtual void delay(int ms) = 0;

  // The clock in seconds.
  virtual std::uint32_t clock_seconds() = 0;

  // The entry is over: a terminal that showed it beside a redirected output
  // shows nothing more of the run. Nothing by default.
  virtual void end_entry() {}

  // Writes what is pending, leaves the terminal as it was found and ends the
  // program with the status.
  [[noreturn]] virtual void exit(int status) = 0;

  // True where reports never click and never wait (output reaches no
  // terminal): a report then goes on at once, as a key other than ESC would
  // have it, without asking the console three times per line.
  bool answers_at_once() const { return answers_at_once_; }

 protected:
  bool answers_at_once_ = false;  // set once by the console, before the search
};

// The console that the program's routines use; set once at start-up.
void set_console(Console* console);

namespace detail {
extern Console* current_console;
}

// Inline: every report asks for it twice.
inline Console& console() { return *detail::current_console; }

// The click after each report and before the sixth number is drawn.
inline void tik() {
  Console& c = console();
  c.sound(1000);
  c.delay(3);
  c.nosound();
}

}  // namespace velundra
