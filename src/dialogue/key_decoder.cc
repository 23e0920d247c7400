#include "dialogue/key_decoder.h"

#include <cstdint>

namespace velundra {

namespace {

// PC scan codes of the keys without a character code.
constexpr int kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kHome = 71, kEnd = 79;
constexpr int kPgUp = 73, kPgDn = 81, kIns = 82, kDel = 83;
constexpr int kF1 = 59, kF11 = 133, kF12 = 134;
constexpr int kCtrlAt = 3;   // Ctrl-@ (the 0 byte), as a PC keyboard gives it
constexpr int kUnknown = 0;  // a sequence we do not know: 0 and then 0

DecodedKey one(int code, std::size_t consumed) {
  DecodedKey k;
  k.consumed = consumed;
  k.count = 1;
  k.codes[0] = code;
  return k;
}

DecodedKey scan(int code, std::size_t consumed) {
  DecodedKey k;
  k.consumed = consumed;
  k.count = 2;
  k.codes[0] = 0;
  k.codes[1] = code;
  return k;
}

DecodedKey wait_or_unknown(std::size_t n, int waited_ms) {
  if (waited_ms < kEscWaitMs && n < kMaxKeyBytes) return {};
  return scan(kUnknown, n);
}

// Final letter of a cursor key, as xterm sends it after CSI or SS3.
int cursor_letter(unsigned char f) {
  switch (f) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    default:
      return kUnknown;
  }
}

// The number n of "CSI n ~" (VT220, rxvt, Linux console, xterm).
int tilde_key(int n) {
  switch (n) {
    case 1:
    case 7:
      return kHome;  // 7: rxvt
    case 4:
    case 8:
      return kEnd;  // 8: rxvt
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return kF1 + (n - 11);  // F1-F5
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return kF1 + 5 + (n - 17);  // F6-F10
    case 23:
      return kF11;
    case 24:
      return kF12;
    default:
      return kUnknown;
  }
}

// CSI or SS3 body from bytes[start]: parameter bytes 0x30-0x3F, intermediate
// bytes 0x20-0x2F, one final byte 0x40-0x7E.
DecodedKey control_sequence(const unsigned char* b, std::size_t n, std::size_t start, int waited_ms,
                            bool ss3) {
  std::size_t i = start;
  while (i < n && b[i] >= 0x30 && b[i] <= 0x3F) ++i;
  const std::size_t params_end = i;
  while (i < n && b[i] >= 0x20 && b[i] <= 0x2F) ++i;
  if (i == n) return wait_or_unknown(n, waited_ms);
  if (b[i] < 0x40 || b[i] > 0x7E) return scan(kUnknown, i);  // broken off: keep what follows
  const std::size_t consumed = i + 1;
  const unsigned char final_byte = b[i];
  if (params_end != i) return scan(kUnknown, consumed);  // intermediates: none of ours

  if (params_end == start) {  // no parameters
    if (const int c = cursor_letter(final_byte)) return scan(c, consumed);
    if (ss3 && final_byte >= 'P' && final_byte <= 'S')
      return scan(kF1 + (final_byte - 'P'), consumed);
    return scan(kUnknown, consumed);
  }
  if (ss3 || final_byte != '~') return scan(kUnknown, consumed);
  int number = 0;
  for (std::size_t k = start; k < params_end; ++k) {
    if (b[k] < '0' || b[k] > '9' || number > 99) return scan(kUnknown, consumed);
    number = number * 10 + (b[k] - '0');
  }
  return scan(tilde_key(number), consumed);
}

// Length of the UTF-8 character led by b, 0 when b cannot lead one.
std::size_t utf8_length(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

DecodedKey plain(const unsigned char* b, std::size_t n, int waited_ms, bool utf8) {
  const unsigned char lead = b[0];
  if (lead == '\n' || lead == '\r') return one(kKeyEnter, 1);  // Enter, with or without ICRNL
  if (lead == 0) return scan(kCtrlAt, 1);  // a 0 byte would read as the start of a scan code
  const std::size_t len = utf8 ? utf8_length(lead) : 0;
  if (len == 0) return one(lead, 1);
  std::size_t have = 1;
  while (have < len && have < n && (b[have] & 0xC0) == 0x80) ++have;
  if (have < len) {
    if (have == n && waited_ms < kEscWaitMs) return {};
    return one(lead, 1);  // not a whole character: the lead byte alone
  }
  std::uint32_t cp = lead & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (b[k] & 0x3F);
  // An overlong form (ESC or 0 hidden in three bytes, say) or a surrogate is
  // no character: its bytes are keys one by one, so it can never stop a run.
  static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return one(lead, 1);
  // Codes are 0 to 255: characters beyond Latin-1 are given as '?'.
  return one(cp <= 0xFF ? static_cast<int>(cp) : '?', len);
}

}  // namespace

DecodedKey decode_key(const unsigned char* b, std::size_t n, int waited_ms, bool utf8) {
  if (n == 0) return {};
  if (b[0] != kKeyEsc) return plain(b, n, waited_ms, utf8);
  if (n == 1) return waited_ms < kEscWaitMs ? DecodedKey{} : one(kKeyEsc, 1);

  const unsigned char second = b[1];
  if (second == kKeyEsc) return one(kKeyEsc, 1);  // ESC pressed twice: the first stands alone
  if (second == '[') {
    if (n == 2) return wait_or_unknown(n, waited_ms);
    if (b[2] == '[') {  // Linux console F1-F5: ESC [ [ A-E
      if (n == 3) return wait_or_unknown(n, waited_ms);
      if (b[3] >= 'A' && b[3] <= 'E') return scan(kF1 + (b[3] - 'A'), 4);
      return scan(kUnknown, 4);
    }
    return control_sequence(b, n, 2, waited_ms, false);
  }
  if (second == 'O') {
    if (n == 2) return wait_or_unknown(n, waited_ms);
    return control_sequence(b, n, 2, waited_ms, true);
  }
  // ESC and a character (Alt with a key): read whole, never the ESC key.
  const DecodedKey rest = plain(b + 1, n - 1, waited_ms, utf8);
  if (rest.consumed == 0) return {};
  return scan(kUnknown, 1 + rest.consumed);
}

}  // namespace velundra
