#include "console/key_decoder.h"

#include <cstdint>

#include "shared/utf8.h"

namespace velundra {

namespace {

// The PC scan codes, by the short names the tables below use.
constexpr int kUp = kScanUp, kDown = kScanDown, kLeft = kScanLeft, kRight = kScanRight;
constexpr int kHome = kScanHome, kEnd = kScanEnd, kPgUp = kScanPgUp, kPgDn = kScanPgDn;
constexpr int kIns = kScanIns, kDel = kScanDel;
constexpr int kF1 = kScanF1, kF11 = kScanF11, kF12 = kScanF12;
constexpr int kCtrlAt = kScanCtrlAt;
constexpr int kUnknown = kScanUnknown;

// What a PC keyboard gives for a key held with Shift, Ctrl or Alt. A key with
// no row here, or a code of 0, gives its own scan code.
struct Modified {
  int key, shift, ctrl, alt;
};
constexpr Modified kModified[] = {
    {kUp, 0, 141, 152},      {kDown, 0, 145, 160},    {kLeft, 0, 115, 155},
    {kRight, 0, 116, 157},   {kHome, 0, 119, 151},    {kEnd, 0, 117, 159},
    {kPgUp, 0, 132, 153},    {kPgDn, 0, 118, 161},    {kIns, 0, 146, 162},
    {kDel, 0, 147, 163},     {kF1, 84, 94, 104},      {kF1 + 1, 85, 95, 105},
    {kF1 + 2, 86, 96, 106},  {kF1 + 3, 87, 97, 107},  {kF1 + 4, 88, 98, 108},
    {kF1 + 5, 89, 99, 109},  {kF1 + 6, 90, 100, 110}, {kF1 + 7, 91, 101, 111},
    {kF1 + 8, 92, 102, 112}, {kF1 + 9, 93, 103, 113}, {kF11, 135, 137, 139},
    {kF12, 136, 138, 140},
};

struct Modifiers {
  bool shift = false, ctrl = false, alt = false;
};

// Alt first, as it is the one the PC has for every key in the table; then Ctrl.
int with(Modifiers m, int key) {
  for (const Modified& row : kModified) {
    if (row.key != key) continue;
    const int code = m.alt ? row.alt : m.ctrl ? row.ctrl : m.shift ? row.shift : 0;
    return code != 0 ? code : key;
  }
  return key;
}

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

// rxvt's Shift (after CSI) and Ctrl (after SS3) cursor keys: a to d.
int rxvt_cursor_letter(unsigned char f) {
  return f >= 'a' && f <= 'd' ? cursor_letter(static_cast<unsigned char>(f - 'a' + 'A')) : kUnknown;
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

// xterm's modifier parameter: 1 plus Shift 1, Alt 2, Ctrl 4 (Meta 8 as Alt).
Modifiers xterm_modifiers(int m) {
  Modifiers out;
  if (m < 2) return out;
  const int bits = m - 1;
  out.shift = (bits & 1) != 0;
  out.alt = (bits & 10) != 0;
  out.ctrl = (bits & 4) != 0;
  return out;
}

// Up to two decimal parameters "a;b"; false for anything else.
bool parameters(const unsigned char* b, std::size_t from, std::size_t to, int& first, int& second) {
  int* current = &first;
  first = 0;
  second = -1;
  bool digits = false;
  for (std::size_t k = from; k < to; ++k) {
    if (b[k] == ';' && current == &first && digits) {
      current = &second;
      second = 0;
      digits = false;
      continue;
    }
    if (b[k] < '0' || b[k] > '9' || *current > 99) return false;
    *current = *current * 10 + (b[k] - '0');
    digits = true;
  }
  return digits;
}

// A key of its own, or kUnknown, with the modifiers applied.
int modified(Modifiers m, int key) { return key == kUnknown ? kUnknown : with(m, key); }

// The final byte of a CSI or SS3 sequence without parameters; consumed is
// where the sequence ends.
DecodedKey unnumbered_key(const unsigned char* b, std::size_t n, std::size_t consumed,
                          int waited_ms, bool ss3) {
  const unsigned char final_byte = b[consumed - 1];
  if (!ss3 && final_byte == 'M') {
    // An X10 mouse report: button, column and row follow as three bytes.
    if (n < consumed + 3) return wait_or_unknown(n, waited_ms);
    return scan(kUnknown, consumed + 3);
  }
  if (const int c = cursor_letter(final_byte)) return scan(c, consumed);
  if (ss3 && final_byte >= 'P' && final_byte <= 'S')
    return scan(kF1 + (final_byte - 'P'), consumed);
  Modifiers m;
  (ss3 ? m.ctrl : m.shift) = true;
  return scan(modified(m, rxvt_cursor_letter(final_byte)), consumed);
}

// "CSI n ~" with xterm's optional modifier, rxvt's "CSI n ^" and "CSI n @",
// and xterm's modified cursor keys and F1-F4 ("CSI 1 ; m A", "CSI 1 ; m P").
int numbered_key(unsigned char final_byte, int number, int modifier) {
  if (final_byte == '~') return modified(xterm_modifiers(modifier), tilde_key(number));
  if (final_byte == '^' || final_byte == '@') {
    if (modifier >= 0) return kUnknown;
    Modifiers m;
    m.ctrl = true;
    m.shift = final_byte == '@';
    return modified(m, tilde_key(number));
  }
  if (number != 1 || modifier < 0) return kUnknown;
  int key = cursor_letter(final_byte);
  if (key == kUnknown && final_byte >= 'P' && final_byte <= 'S') key = kF1 + (final_byte - 'P');
  return modified(xterm_modifiers(modifier), key);
}

// CSI or SS3 body from bytes[start]: parameter bytes 0x30-0x3F, intermediate
// bytes 0x20-0x2F, one final byte 0x40-0x7E.
DecodedKey control_sequence(const unsigned char* b, std::size_t n, std::size_t start, int waited_ms,
                            bool ss3) {
  std::size_t i = start;
  while (i < n && b[i] >= 0x30 && b[i] <= 0x3F) ++i;
  const std::size_t params_end = i;
  int number = 0, modifier = -1;
  const bool numbers = params_end > start && parameters(b, start, params_end, number, modifier);
  // rxvt's Shift keys end in '$', which ECMA-48 counts among the
  // intermediates: "CSI 7 $" is Shift-Home. Only with one number, as a
  // terminal's reports with '$' have two.
  if (!ss3 && numbers && modifier < 0 && i < n && b[i] == '$') {
    Modifiers shift;
    shift.shift = true;
    return scan(modified(shift, tilde_key(number)), i + 1);
  }
  while (i < n && b[i] >= 0x20 && b[i] <= 0x2F) ++i;
  if (i == n) return wait_or_unknown(n, waited_ms);
  if (b[i] < 0x40 || b[i] > 0x7E) return scan(kUnknown, i);  // broken off: keep what follows
  const std::size_t consumed = i + 1;
  if (params_end != i) return scan(kUnknown, consumed);  // intermediates: none of ours
  if (params_end == start) return unnumbered_key(b, n, consumed, waited_ms, ss3);
  if (ss3 || !numbers) return scan(kUnknown, consumed);
  return scan(numbered_key(b[i], number, modifier), consumed);
}

// An OSC, DCS, APC, PM or SOS string from bytes[2], up to BEL or ST (ESC \),
// or CAN or SUB, which cancel it. An ESC with anything else after it ends the
// string before it. Left unfinished after the wait it was no string at all,
// but Alt with the key that would have opened one; the rest are keys of their
// own.
// Longer than kMaxKeyBytes, it goes on as one key: the caller drops what it
// has and looks for the end with string_end().
DecodedKey string_sequence(const unsigned char* b, std::size_t n, int waited_ms) {
  const StringEnd end = string_end(b + 2, n - 2);
  if (end.ended) return scan(kUnknown, 2 + end.consumed);
  if (n >= kMaxKeyBytes) {
    DecodedKey key = scan(kUnknown, 2 + end.consumed);
    key.string_goes_on = true;
    return key;
  }
  if (waited_ms < kEscWaitMs) return {};
  return scan(kUnknown, 2);
}

DecodedKey plain(const unsigned char* b, std::size_t n, int waited_ms, bool utf8) {
  const unsigned char lead = b[0];
  if (lead == '\n' || lead == '\r') return one(kKeyEnter, 1);  // Enter, with or without ICRNL
  if (lead == 0) return scan(kCtrlAt, 1);  // a 0 byte would read as the start of a scan code
  const std::size_t len = utf8 ? utf8_length(lead) : 1;
  if (len <= 1) return one(lead, 1);  // ASCII, or a byte that leads no character
  std::size_t have = 1;
  while (have < len && have < n && utf8_continues(b[have])) ++have;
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

// A key that starts with ESC and a second byte that is not ESC.
DecodedKey escaped(const unsigned char* b, std::size_t n, int waited_ms, bool utf8) {
  const unsigned char second = b[1];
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
  if (second == ']' || second == 'P' || second == '_' || second == '^' || second == 'X')
    return string_sequence(b, n, waited_ms);
  // ESC and a character (Alt with a key): read whole, never the ESC key.
  const DecodedKey rest = plain(b + 1, n - 1, waited_ms, utf8);
  if (rest.consumed == 0) return {};
  return scan(kUnknown, 1 + rest.consumed);
}

// ESC, then ESC: Alt with the cursor or function key whose sequence follows,
// or else the ESC key, pressed before another key that starts with ESC.
DecodedKey escape_then_escape(const unsigned char* b, std::size_t n, int waited_ms, bool utf8) {
  if (n == 2) return waited_ms < kEscWaitMs ? DecodedKey{} : one(kKeyEsc, 1);
  if (b[2] != '[' && b[2] != 'O') return one(kKeyEsc, 1);
  const DecodedKey key = escaped(b + 1, n - 1, waited_ms, utf8);
  if (key.consumed == 0) return wait_or_unknown(n, waited_ms);  // the first ESC counts too
  Modifiers alt;
  alt.alt = true;
  return scan(with(alt, key.codes[1]), key.consumed + 1);
}

}  // namespace

StringEnd string_end(const unsigned char* b, std::size_t n) {
  StringEnd end;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = b[i];
    end.ended = true;
    if (c == 0x07 || c == 0x18 || c == 0x1A) {
      end.consumed = i + 1;
      return end;
    }
    if (c != kKeyEsc) continue;
    if (i + 1 == n) {
      end.ended = false;
      end.consumed = i;
      return end;
    }
    end.consumed = b[i + 1] == '\\' ? i + 2 : i;
    return end;
  }
  end.ended = false;
  end.consumed = n;
  return end;
}

DecodedKey decode_key(const unsigned char* b, std::size_t n, int waited_ms, bool utf8) {
  if (n > kMaxKeyBytes) n = kMaxKeyBytes;
  if (n == 0) return {};
  if (b[0] != kKeyEsc) return plain(b, n, waited_ms, utf8);
  if (n == 1) return waited_ms < kEscWaitMs ? DecodedKey{} : one(kKeyEsc, 1);
  if (b[1] == kKeyEsc) return escape_then_escape(b, n, waited_ms, utf8);
  return escaped(b, n, waited_ms, utf8);
}

}  // namespace velundra
