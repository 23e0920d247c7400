// What the page gives the program, and all that is the browser's own: bytes
// out to the terminal widget, the key bytes the widget sent, a wait for more
// of them that lets the page go on, the widget's size, the click and the end
// of a run. The other side is page_bridge.js (linked in with --js-library)
// and page.js; page_bridge-web.cc calls them.
//
// The ways a run ends in the page, all through end_run():
// - the total, and ESC at a report (the console's exit());
// - a wrong query string: the usage message, then the end (main);
// - Ctrl-C or the New-puzzle button: page.js drops the run at its key wait,
//   as SIGINT would end it;
// - closing or leaving the page.
// After any of them a key starts a new run in a new instance of the program,
// so each run starts from the state a program starts with.
#pragma once

#include <cstddef>

namespace velundra::page {

// Writes bytes (UTF-8 text and ECMA-48 control sequences) to the widget.
void write_screen(const char* bytes, std::size_t n);

// The run's text as lines, for the page's Copy, scrollback and screen
// reader, apart from the bytes that draw it: line `index` (from 0, the rows
// that scrolled off the program's screen, then the screen's rows) reads
// text[0, n) now, UTF-8 without the blanks on the right.
void tell_line(int index, const char* text, std::size_t n);
// After the lines told: the run has `count` lines, the cursor on `cursor`.
void tell_lines(int count, int cursor);

// Moves key bytes the widget has sent into to[0, room); how many. Never waits.
std::size_t take_keys(unsigned char* to, std::size_t room);

// Waits until key bytes are there, the widget took a new size or timeout_ms
// have passed (kForever: no limit); the page keeps running meanwhile. True
// when keys are there.
inline constexpr int kForever = -1;
bool wait_for_keys(int timeout_ms);

// The widget's size in cells, as the page chose it for the visible viewport.
void screen_size(int& rows, int& columns);
// The widget took a new size since the last call.
bool take_resize();

// The monotonic clock in milliseconds.
double now_ms();

// A tone of hz for ms, queued on the page's audio behind the one before it;
// returns at once.
void click(int hz, int ms);

// The run is over with this status: the page takes back the keyboard.
[[noreturn]] void end_run(int status);

}  // namespace velundra::page
