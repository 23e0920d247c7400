#include <emscripten.h>

#include "console/web/page_bridge.h"

// Defined in page_bridge.js. velundra_page_wait_keys and velundra_page_end
// suspend the program (Asyncify) while the page goes on.
extern "C" {
void velundra_page_write(const char* bytes, std::size_t n);
void velundra_page_line(int index, const char* text, std::size_t n);
void velundra_page_lines(int count, int cursor);
std::size_t velundra_page_take_keys(unsigned char* to, std::size_t room);
int velundra_page_wait_keys(int timeout_ms);
int velundra_page_size(int rows);
int velundra_page_take_resize();
void velundra_page_click(int hz, int ms);
void velundra_page_end(int status);
}

namespace velundra::page {

void write_screen(const char* bytes, std::size_t n) {
  if (n > 0) velundra_page_write(bytes, n);
}

void tell_line(int index, const char* text, std::size_t n) { velundra_page_line(index, text, n); }

void tell_lines(int count, int cursor) { velundra_page_lines(count, cursor); }

std::size_t take_keys(unsigned char* to, std::size_t room) {
  return room == 0 ? 0 : velundra_page_take_keys(to, room);
}

bool wait_for_keys(int timeout_ms) { return velundra_page_wait_keys(timeout_ms) != 0; }

void screen_size(int& rows, int& columns) {
  rows = velundra_page_size(1);
  columns = velundra_page_size(0);
}

bool take_resize() { return velundra_page_take_resize() != 0; }

double now_ms() { return emscripten_get_now(); }

void click(int hz, int ms) { velundra_page_click(hz, ms); }

void end_run(int status) {
  velundra_page_end(status);
  // The end never wakes the program again; should it, nothing may go on.
  emscripten_force_exit(status);
}

}  // namespace velundra::page
