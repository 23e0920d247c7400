// Turns the bytes a terminal sends for one key press into the codes a PC
// keyboard read gives: a character code, or 0 and a scan code for cursor and
// function keys, with Shift, Ctrl or Alt where the PC has a code for that.
// ESC followed at once by a whole cursor or function key sequence is that
// key with Alt (rxvt, and tmux or screen inside it); a mouse report and an
// OSC, DCS, APC, PM or SOS string are one key each, 0 and 0. Pure: the caller
// hands in the bytes and how long it has waited for more, so the decoding
// needs no clock.
#pragma once

#include <cstddef>

#include "shared/pc_keys.h"

namespace velundra {

// An ESC with nothing after it for this long is the ESC key itself.
inline constexpr int kEscWaitMs = 50;

// The most bytes one key takes: a sequence still unfinished at this length is
// taken as one unknown key of this many bytes; a string (OSC, DCS, ...) goes
// on as one key up to its end, its bytes past this many dropped.
inline constexpr std::size_t kMaxKeyBytes = 64;

struct DecodedKey {
  std::size_t consumed = 0;  // 0: the bytes may be the start of a longer key
  int count = 0;             // 1 or 2 codes
  int codes[2] = {0, 0};
  // The consumed bytes begin a string that goes on beyond them: the key is
  // whole where string_end() finds the string's end.
  bool string_goes_on = false;
};

// Decodes the first key in bytes[0, n); only the first kMaxKeyBytes bytes
// are looked at. With waited_ms below kEscWaitMs an incomplete sequence gives
// consumed == 0 (wait for more bytes); from kEscWaitMs on, or with
// kMaxKeyBytes bytes, any non-empty input gives a key. utf8: a multi-byte
// character is one key; otherwise every byte is one.
DecodedKey decode_key(const unsigned char* bytes, std::size_t n, int waited_ms, bool utf8);

// Within a string that goes on: `consumed` of bytes[0, n) belong to it, up to
// and with its terminator when `ended`; otherwise all but an ESC at the end,
// which may begin the terminator.
struct StringEnd {
  std::size_t consumed = 0;
  bool ended = false;
};
StringEnd string_end(const unsigned char* bytes, std::size_t n);

}  // namespace velundra
