/*
 * Plays the page in memory. Scripted arrivals wait in a queue until the clock reaches them; then
 * their bytes join the pending input and any new size becomes the widget's. Waiting jumps the
 * clock straight to the next arrival or the deadline, so a test takes no real time. The state is
 * global, so a test calls script_keys() first to clear what an earlier one left.
 */
#include "tests/console/web/fake_page_bridge.h"

#include <cstdlib>
#include <cstring>
#include <deque>

#include "console/web/page_bridge.h"

namespace velundra {

namespace {
double now = 0;
std::deque<testing::Arrival> to_come;
std::string arrived;

void take_arrivals() {
  // Stops at the first arrival still ahead of the clock, so the queue must be in order of time.
  while (!to_come.empty() && to_come.front().at_ms <= now) {
    const testing::Arrival& next = to_come.front();
    if (next.rows > 0) {
      testing::page_rows = next.rows;
      testing::page_columns = next.columns;
      testing::resized = true;
    }
    arrived += next.bytes;
    to_come.pop_front();
  }
}
}  // namespace

namespace testing {
int page_rows = 25;
int page_columns = 80;
bool resized = false;

std::string written;
std::vector<std::string> lines;
int cursor_line = 0;

void script_keys(std::vector<Arrival> arrivals) {
  now = 0;
  page_rows = 25;
  page_columns = 80;
  resized = false;
  written.clear();
  lines.clear();
  cursor_line = 0;
  arrived.clear();
  to_come.assign(arrivals.begin(), arrivals.end());
}
double page_now_ms() { return now; }
}  // namespace testing

namespace page {

void write_screen(const char* bytes, std::size_t n) { testing::written.append(bytes, n); }

std::size_t take_keys(unsigned char* to, std::size_t room) {
  take_arrivals();
  const std::size_t n = arrived.size() < room ? arrived.size() : room;
  // Bytes that do not fit in room stay pending for the next call.
  std::memcpy(to, arrived.data(), n);
  arrived.erase(0, n);
  return n;
}

bool wait_for_keys(int timeout_ms) {
  take_arrivals();
  // A resize ends the wait too, even without keys, and keeps ending it until take_resize() lowers
  // the flag.
  if (!arrived.empty() || testing::resized) return !arrived.empty();
  const double deadline = timeout_ms == kForever ? 1e18 : now + timeout_ms;
  if (to_come.empty() || to_come.front().at_ms > deadline) {
    if (timeout_ms == kForever) std::abort();  // the test would wait for ever
    now = deadline;
    return false;
  }
  now = to_come.front().at_ms;
  take_arrivals();
  return !arrived.empty();
}

void screen_size(int& rows, int& columns) {
  rows = testing::page_rows;
  columns = testing::page_columns;
}

bool take_resize() {
  const bool was = testing::resized;
  testing::resized = false;
  return was;
}

double now_ms() { return now; }

void click(int, int) {}

void tell_line(int index, const char* text, std::size_t n) {
  if (index >= static_cast<int>(testing::lines.size()))
    testing::lines.resize(static_cast<std::size_t>(index) + 1);
  testing::lines[static_cast<std::size_t>(index)].assign(text, n);
}

void tell_lines(int count, int cursor) {
  // Also cuts off lines told earlier beyond the new count.
  testing::lines.resize(static_cast<std::size_t>(count));
  testing::cursor_line = cursor;
}

void end_run(int) { std::abort(); }

}  // namespace page
}  // namespace velundra
