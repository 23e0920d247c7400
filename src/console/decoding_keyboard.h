// Whole keys out of the bytes a terminal sends, through the key decoder: the
// ESC wait, a key whose bytes come in pieces, a string (OSC, DCS, ...) longer
// than a key dropped up to its end. The same for every keyboard that gets a
// terminal's bytes (a POSIX terminal, the page's widget); where the bytes
// come from and how a wait is made is each one's own.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/key_decoder.h"
#include "console/keyboard.h"

namespace velundra {

// The key a decoded key is, its codes and its bytes (the decoded key's
// first `consumed` bytes, as long as they stay valid).
inline KeyPress key_press(const DecodedKey& decoded, std::string_view bytes) {
  KeyPress key;
  key.count = decoded.count;
  key.codes[0] = decoded.codes[0];
  key.codes[1] = decoded.codes[1];
  key.bytes = bytes;
  return key;
}

class DecodingKeyboard : public SystemKeyboard {
 public:
  // The next whole key, waiting as long as it takes for its first byte. Once
  // the input has ended (or where there is none), an ended key at once. A
  // redraw the waits noticed comes before the key, once the key whose bytes
  // were coming is whole.
  KeyPress next_key() override;
  bool may_wait() const override { return live_; }

 protected:
  // live: there is input to wait for. utf8: the terminal's charset is UTF-8.
  DecodingKeyboard(bool live, bool utf8) : utf8_(utf8), live_(live) {}
  ~DecodingKeyboard() = default;

  // The clock the waits count on, in milliseconds.
  virtual double now_ms() = 0;
  // Waits for bytes until the clock reaches deadline_ms (kForever: for
  // ever); false when none came in time.
  static constexpr double kForever = -1;
  virtual bool wait_for_bytes(double deadline_ms) = 0;
  // Reads what has come into to[0, room); 0 when nothing had after all.
  // Sets ended once the input has ended for good.
  virtual std::size_t read_bytes(unsigned char* to, std::size_t room, bool& ended) = 0;
  // Set by a wait that noticed the screen must be drawn again (a wait for
  // ever then returns false at once); next_key() gives the redraw.
  bool redraw_noticed_ = false;

 private:
  bool read_more();  // false when the input has ended; true also when nothing came
  // A string longer than the buffer: its bytes are dropped up to its end.
  void drop_rest_of_string();

  bool utf8_;
  bool live_;
  unsigned char buf_[kMaxKeyBytes];
  std::size_t n_ = 0;
  unsigned char key_bytes_[kMaxKeyBytes];  // the last key's, which KeyPress::bytes views
};

}  // namespace velundra
