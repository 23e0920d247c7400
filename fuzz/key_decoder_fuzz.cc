// The key decoder over any bytes a terminal might send. Input layout: byte 0
// is how long the keyboard has waited (ms), byte 1 holds the UTF-8 flag and
// the size of the pieces in which the stream arrives, the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/key_decoder.h"
#include "fuzz_check.h"

namespace {

using velundra::decode_key;
using velundra::DecodedKey;
using velundra::kEscWaitMs;
using velundra::kKeyEsc;
using velundra::kMaxKeyBytes;
using velundra::string_end;
using velundra::StringEnd;

void check_key(const unsigned char* b, std::size_t n, int waited, const DecodedKey& k) {
  FUZZ_CHECK(k.consumed <= n);
  if (k.consumed == 0) {
    // Waiting for more is only for a key that may still be coming, and never
    // once the wait is over or the bytes are too many for one key: otherwise
    // the keyboard would stall.
    if (n > 0) {
      FUZZ_CHECK(waited < kEscWaitMs);
      FUZZ_CHECK(n < kMaxKeyBytes);
    }
    return;
  }
  FUZZ_CHECK(k.consumed <= kMaxKeyBytes);
  FUZZ_CHECK(k.count == 1 || k.count == 2);
  for (int i = 0; i < k.count; ++i) FUZZ_CHECK(k.codes[i] >= 0 && k.codes[i] <= 255);
  // A 0 announces a second code; one code alone is never 0.
  FUZZ_CHECK((k.codes[0] == 0) == (k.count == 2));
  if (k.count == 1 && k.codes[0] == kKeyEsc) {
    // The ESC key ends the run, so it must be an ESC byte that stands alone:
    // the whole input after the wait, or the first of two ESC presses. The
    // start of a cursor or function key sequence is never taken for it.
    FUZZ_CHECK(k.consumed == 1 && b[0] == kKeyEsc);
    FUZZ_CHECK((n == 1 && waited >= kEscWaitMs) || (n >= 2 && b[1] == kKeyEsc));
    // ESC before a cursor or function key's sequence is Alt with that key.
    FUZZ_CHECK(n < 3 || (b[2] != '[' && b[2] != 'O'));
  }
}

bool same(const DecodedKey& a, const DecodedKey& b) {
  if (a.consumed != b.consumed || a.count != b.count) return false;
  for (int i = 0; i < a.count; ++i) {
    if (a.codes[i] != b.codes[i]) return false;
  }
  return true;
}

// The keyboard's loop: bytes arrive in pieces into a buffer of two longest
// keys; a key that may be longer is waited for while more is coming, and
// taken as it stands once the input has nothing more. It has to end.
void decode_stream(const unsigned char* s, std::size_t n, std::size_t piece, bool utf8) {
  unsigned char buf[2 * kMaxKeyBytes];
  std::size_t have = 0;
  std::size_t fed = 0;
  auto feed = [&] {
    std::size_t k = piece;
    if (k > n - fed) k = n - fed;
    if (k > sizeof buf - have) k = sizeof buf - have;
    std::memcpy(buf + have, s + fed, k);
    have += k;
    fed += k;
    return k;
  };

  // Every turn consumes a byte, feeds one, or ends the wait; a wait ended
  // with nothing more to come always gives a key.
  const std::size_t bound = 3 * n + 3;
  std::size_t turns = 0;
  int waited = 0;
  while (have > 0 || fed < n) {
    FUZZ_CHECK(++turns <= bound);
    if (have == 0) {
      feed();
      continue;
    }
    const DecodedKey k = decode_key(buf, have, waited, utf8);
    check_key(buf, have, waited, k);
    if (k.consumed > 0) {
      std::memmove(buf, buf + k.consumed, have - k.consumed);
      have -= k.consumed;
      waited = 0;
      continue;
    }
    if (feed() == 0) {
      // Nothing came, or the buffer is full (which the decoder must not let
      // happen): the wait runs out.
      FUZZ_CHECK(have < sizeof buf);
      waited = kEscWaitMs;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int waited = data[0];
  const bool utf8 = (data[1] & 1) != 0;
  const std::size_t piece = 1 + (data[1] >> 1);
  const unsigned char* b = data + 2;
  const std::size_t n = size - 2;

  const DecodedKey whole = decode_key(b, n, waited, utf8);
  check_key(b, n, waited, whole);
  // Once the wait is over, any bytes give a key.
  const DecodedKey later = decode_key(b, n, waited + 1000, utf8);
  check_key(b, n, waited + 1000, later);
  if (n > 0) FUZZ_CHECK(later.consumed > 0);

  // While the wait is not over, a key once decided is the same key when more
  // bytes have come in behind it: how read() splits the input does not
  // matter. (A sequence that runs on past the longest key is cut wherever the
  // buffer ends; that junk is left out.)
  if (waited < kEscWaitMs) {
    const std::size_t top = n < 2 * kMaxKeyBytes ? n : 2 * kMaxKeyBytes;
    for (std::size_t m = 1; m < top && m < kMaxKeyBytes; ++m) {
      const DecodedKey part = decode_key(b, m, waited, utf8);
      check_key(b, m, waited, part);
      if (part.consumed > 0) {
        FUZZ_CHECK(same(part, decode_key(b, top, waited, utf8)));
        break;
      }
    }
  }

  // Within a string that goes on: its end is within the bytes, or all of
  // them are dropped but an ESC at the end, which may begin its terminator.
  const StringEnd end = string_end(b, n);
  FUZZ_CHECK(end.consumed <= n);
  if (end.ended) {
    FUZZ_CHECK(end.consumed < n || b[n - 1] != kKeyEsc);
  } else {
    FUZZ_CHECK(end.consumed == n || (end.consumed + 1 == n && b[n - 1] == kKeyEsc));
  }

  decode_stream(b, n, piece, utf8);
  return 0;
}
