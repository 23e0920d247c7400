#include "console/run_console.h"

#include <cstdlib>

namespace velundra {

namespace {

Screen::Kind screen_kind(bool terminal, bool controls) {
  if (!terminal) return Screen::Kind::kTranscript;
  return controls ? Screen::Kind::kFramed : Screen::Kind::kPlain;
}

}  // namespace

RunConsole::RunConsole(ConsoleSystem& system, const RunOptions& options)
    : system_(system),
      options_(options),
      streams_(*system.parts().streams),
      out_(*system.parts().standard_output),
      screen_(out_, screen_kind(streams_.out_terminal, streams_.controls),
              {streams_.rows, streams_.columns, streams_.utf8, streams_.break_at_spaces,
               streams_.repaint_from_top, system.parts().screen_output}),
      // Without a terminal of its own the mirror is never written.
      mirror_out_(system.parts().entry_terminal != nullptr ? *system.parts().entry_terminal
                                                           : *system.parts().standard_output),
      mirror_(mirror_out_, screen_kind(streams_.entry_mirrored, streams_.controls),
              {streams_.entry_rows, streams_.entry_columns, streams_.utf8, streams_.break_at_spaces,
               false, system.parts().entry_screen_output}),
      screens_(screen_, mirror_, streams_.entry_mirrored,
               streams_.in_terminal && streams_.out_terminal),
      typed_(*this, streams_.edit_keys, streams_.utf8, streams_.line_controls),
      numbers_(streams_.typed_entry ? static_cast<ByteSource&>(typed_)
                                    : *system.parts().standard_input),
      keys_(*system.parts().keyboard, {&RunConsole::redraw_hook, this}),
      input_(*system.parts().standard_input) {
  answers_at_once_ = !streams_.waits;
  if (system.parts().screen_watch != nullptr && screen_.program_screen() != nullptr)
    system.parts().screen_watch->watching(*screen_.program_screen());
  if (streams_.waits) {
    input_.on_redraw({&RunConsole::redraw_hook, this});
    system_.enter_key_mode();
  }
}

void RunConsole::write(std::string_view text) {
  // Report lines are pure ASCII and go out as they are; only the Turkish
  // texts of the banner and the entry may need another charset.
  screens_.write(streams_.utf8 ? text : system_.in_charset(text, converted_));
}

// A report line is formed straight in the output buffer where nothing else
// must see it: no screen to keep (output is no terminal), the
// entry no longer shown twice, and the line starting a row as the screen
// expects. Elsewhere, and where the buffer has not the line's room left, it
// is formed aside and written as any text.
void RunConsole::put(const ReportLine& line) {
  if (lines_straight_to_out_ && screen_.at_line_start() && out_.has_room(kReportLineRoom)) {
    out_.commit(form_report_line(out_.room(kReportLineRoom), line));
    return;
  }
  Console::put(line);
}

void RunConsole::end_entry() {
  screens_.end_entry();
  lines_straight_to_out_ = !streams_.out_terminal;
}

unsigned RunConsole::lines_fetched() const {
  return streams_.typed_entry ? typed_.lines() : input_.reads();
}

ReadResult RunConsole::read_number(std::int32_t& value) {
  if (numbers_given_ < options_.number_count) {
    // A number from the command line, shown after its prompt as if typed.
    value = options_.numbers[numbers_given_++];
    screens_.show_given(value);
    return ReadResult::kNumber;
  }
  // A prompt shows before its read (and the row where a typed line begins is
  // noted) wherever a terminal is involved: typed numbers, or a screen that
  // waits with a pipe that has nothing yet. From a file or pipe into a file
  // or pipe nobody watches the prompts: the entry goes out whole, as stdio
  // buffers such output.
  if (streams_.in_terminal || streams_.out_terminal) screens_.begin_read();
  const unsigned before = lines_fetched();
  const ReadResult r = numbers_.read(value);
  const bool enter_shown = streams_.in_terminal && lines_fetched() != before;
  screens_.show_read(r == ReadResult::kEnded ? std::string_view() : numbers_.taken(), enter_shown);
  return r;
}

KeyPress RunConsole::next_key() {
  screen_.flush();
  return keys_.next_key();
}

int RunConsole::getch() {
  // Nothing waits where output does not reach the terminal: every report is
  // answered at once, as by Enter.
  if (!streams_.waits) return kKeyEnter;
  if (keys_.may_wait()) screen_.flush();
  return keys_.getch();
}

void RunConsole::delay(int ms) {
  if (!streams_.waits || ms <= 0) return;  // nothing waits: the click takes no time
  screen_.flush();                         // the report line shows before its click
  system_.tone(options_.quiet ? 0 : tone_hz_, ms);
}

void RunConsole::redraw() {
  if (!screen_.framed()) return;
  int rows = screen_.terminal_rows();
  int columns = screen_.terminal_columns();
  const auto window_size = system_.parts().window_size;
  if (window_size != nullptr) window_size(rows, columns);
  screen_.repaint(rows, columns);
  screen_.flush();
}

void RunConsole::exit(int status) {
  screens_.flush();
  system_.end(status);
  std::abort();  // end() never returns; this says so where the call is virtual
}

}  // namespace velundra
