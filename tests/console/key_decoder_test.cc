#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/param_name.h"

namespace velundra {
namespace {

using testing::PrintTo;

DecodedKey decode(const std::string& bytes, int waited_ms = 0, bool utf8 = true) {
  return decode_key(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), waited_ms,
                    utf8);
}

std::vector<int> codes(const DecodedKey& k) { return {k.codes, k.codes + k.count}; }

struct SpecialKey {
  const char* name;
  std::string bytes;
  int scan;
};

// What xterm (cursor-key mode off and on), VT220, rxvt and the Linux console
// send for the keys without a character code, alone and with modifiers.
const SpecialKey kSpecialKeys[] = {
    {"Up xterm", "\x1b[A", 72},
    {"Down xterm", "\x1b[B", 80},
    {"Right xterm", "\x1b[C", 77},
    {"Left xterm", "\x1b[D", 75},
    {"Home xterm", "\x1b[H", 71},
    {"End xterm", "\x1b[F", 79},
    {"Up app mode", "\x1bOA", 72},
    {"Down app mode", "\x1bOB", 80},
    {"Right app mode", "\x1bOC", 77},
    {"Left app mode", "\x1bOD", 75},
    {"Home app mode", "\x1bOH", 71},
    {"End app mode", "\x1bOF", 79},
    {"Home VT220", "\x1b[1~", 71},
    {"End VT220", "\x1b[4~", 79},
    {"Home rxvt", "\x1b[7~", 71},
    {"End rxvt", "\x1b[8~", 79},
    {"Ins", "\x1b[2~", 82},
    {"Del", "\x1b[3~", 83},
    {"PgUp", "\x1b[5~", 73},
    {"PgDn", "\x1b[6~", 81},
    {"F1 xterm", "\x1bOP", 59},
    {"F2 xterm", "\x1bOQ", 60},
    {"F3 xterm", "\x1bOR", 61},
    {"F4 xterm", "\x1bOS", 62},
    {"F1 rxvt", "\x1b[11~", 59},
    {"F4 rxvt", "\x1b[14~", 62},
    {"F5", "\x1b[15~", 63},
    {"F6", "\x1b[17~", 64},
    {"F7", "\x1b[18~", 65},
    {"F8", "\x1b[19~", 66},
    {"F9", "\x1b[20~", 67},
    {"F10", "\x1b[21~", 68},
    {"F11", "\x1b[23~", 133},
    {"F12", "\x1b[24~", 134},
    {"F1 Linux", "\x1b[[A", 59},
    {"F2 Linux", "\x1b[[B", 60},
    {"F5 Linux", "\x1b[[E", 63},
    // Alt as rxvt sends it, and tmux or screen inside it: ESC, then the key.
    // The PC's Alt code where it has one, else the key's own scan code.
    {"Alt Up rxvt", "\x1b\x1b[A", 152},
    {"Alt Home rxvt", "\x1b\x1b[7~", 151},
    {"Alt F5 rxvt", "\x1b\x1b[15~", 108},
    {"Alt F12 rxvt", "\x1b\x1b[24~", 140},
    {"Alt Del rxvt", "\x1b\x1b[3~", 163},
    {"Alt Up app mode", "\x1b\x1bOA", 152},
    {"Alt F1 xterm keypad", "\x1b\x1bOP", 104},
    {"Ctrl Alt Up rxvt", "\x1b\x1bOa", 141},
    {"Shift Alt Up rxvt", "\x1b\x1b[a", 152},
    {"Alt Ctrl Home rxvt", "\x1b\x1b[7^", 119},
    // rxvt's Shift ($, a-d after CSI) and Ctrl (^, a-d after SS3).
    {"Shift Up rxvt", "\x1b[a", 72},
    {"Ctrl Up rxvt", "\x1bOa", 141},
    {"Ctrl Left rxvt", "\x1bOd", 115},
    {"Shift Home rxvt", "\x1b[7$", 71},
    {"Ctrl Home rxvt", "\x1b[7^", 119},
    {"Ctrl Shift PgDn rxvt", "\x1b[6@", 118},
    // xterm's modifier parameter.
    {"Alt Up xterm", "\x1b[1;3A", 152},
    {"Ctrl Up xterm", "\x1b[1;5A", 141},
    {"Shift Up xterm", "\x1b[1;2A", 72},
    {"Ctrl Alt Right xterm", "\x1b[1;7C", 157},
    {"Alt F1 xterm", "\x1b[1;3P", 104},
    {"Shift F5 xterm", "\x1b[15;2~", 88},
    {"Ctrl Del xterm", "\x1b[3;5~", 147},
    {"Meta PgUp xterm", "\x1b[5;9~", 153},
};

class SpecialKeyTest : public ::testing::TestWithParam<SpecialKey> {};

TEST_P(SpecialKeyTest, GivesZeroThenScanCode) {
  const SpecialKey& k = GetParam();
  // Followed by another key in the same read: only the sequence is taken.
  const DecodedKey d = decode(k.bytes + "x");
  EXPECT_EQ(d.consumed, k.bytes.size());
  EXPECT_EQ(codes(d), (std::vector<int>{0, k.scan}));
  // Every proper prefix waits for the rest.
  for (std::size_t n = 1; n < k.bytes.size(); ++n) {
    EXPECT_EQ(decode(k.bytes.substr(0, n)).consumed, 0u) << "prefix of " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SpecialKeyTest, ::testing::ValuesIn(kSpecialKeys),
                         testing::ParamName());

TEST(KeyDecoder, LoneEscWaitsThenIsEsc) {
  EXPECT_EQ(decode("\x1b", 0).consumed, 0u);
  EXPECT_EQ(decode("\x1b", kEscWaitMs - 1).consumed, 0u);
  const DecodedKey d = decode("\x1b", kEscWaitMs);
  EXPECT_EQ(d.consumed, 1u);
  EXPECT_EQ(codes(d), std::vector<int>{27});
}

// ESC twice may be the start of Alt with a cursor key: after the wait, or
// before anything but a sequence, the first ESC is the ESC key.
TEST(KeyDecoder, EscPressedTwiceIsTwoEscs) {
  EXPECT_EQ(decode("\x1b\x1b", 0).consumed, 0u);
  for (const std::string bytes : {"\x1b\x1b", "\x1b\x1bx", "\x1b\x1b\x1b", "\x1b\x1b]0\x07"}) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    const DecodedKey d = decode(bytes, bytes.size() == 2 ? kEscWaitMs : 0);
    EXPECT_EQ(d.consumed, 1u);
    EXPECT_EQ(codes(d), std::vector<int>{27});
  }
}

// Alt with a key whose sequence was never finished is still no ESC.
TEST(KeyDecoder, EscBeforeAnUnfinishedSequenceIsNotEsc) {
  for (const std::string bytes : {"\x1b\x1b[", "\x1b\x1bO", "\x1b\x1b[1;"}) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    EXPECT_EQ(decode(bytes, kEscWaitMs - 1).consumed, 0u);
    const DecodedKey d = decode(bytes, kEscWaitMs);
    EXPECT_EQ(d.consumed, bytes.size());
    EXPECT_EQ(codes(d), (std::vector<int>{0, 0}));
  }
}

// Reports and strings the terminal sends of its own accord are one key
// each, whatever their bytes, and they wait until they are whole.
TEST(KeyDecoder, ReportsAndStringsAreOneKey) {
  const std::string cases[] = {
      "\x1b[M !!",                         // X10 mouse: button, column, row
      "\x1b[M\x1b\x1b\x1b",                // ... whose bytes are ESCs
      "\x1b[<0;10;5M",                     // SGR mouse
      "\x1b]11;rgb:ffff/ffff/ffff\x07",    // OSC ended by BEL
      "\x1b]11;rgb:0000/0000/0000\x1b\\",  // OSC ended by ST
      "\x1bP1$r0m\x1b\\",                  // DCS
      "\x1b_Gi=1;OK\x1b\\",                // APC
      "\x1b^private\x1b\\",                // PM
      "\x1b]2;cancelled\x18",              // CAN ends it
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    const DecodedKey d = decode(bytes + "z");
    EXPECT_EQ(d.consumed, bytes.size());
    EXPECT_EQ(codes(d), (std::vector<int>{0, 0}));
    for (std::size_t n = 1; n < bytes.size(); ++n)
      EXPECT_EQ(decode(bytes.substr(0, n)).consumed, 0u) << "prefix of " << n;
  }
}

TEST(KeyDecoder, StringBrokenOffByAKeyEndsBeforeIt) {
  const DecodedKey d = decode("\x1b]abc\x1b[A");
  EXPECT_EQ(d.consumed, 5u);
  EXPECT_EQ(codes(d), (std::vector<int>{0, 0}));
}

// ESC ] and its kind typed by hand (Alt with the key) open no string: after
// the wait they are one key, and what followed them keys of their own.
TEST(KeyDecoder, UnfinishedStringIsAltWithItsKey) {
  const DecodedKey d = decode("\x1b]ab", kEscWaitMs);
  EXPECT_EQ(d.consumed, 2u);
  EXPECT_EQ(codes(d), (std::vector<int>{0, 0}));
}

// A string longer than the longest key goes on beyond it: the decoder gives
// what it has as its start (an ESC at the end kept, as it may begin ST), and
// string_end() finds where it ends.
TEST(KeyDecoder, StringLongerThanAKeyGoesOn) {
  const std::string osc = "\x1b]11;" + std::string(kMaxKeyBytes, 'f');
  DecodedKey d = decode(osc, 0);
  EXPECT_TRUE(d.string_goes_on);
  EXPECT_EQ(d.consumed, kMaxKeyBytes);
  EXPECT_EQ(codes(d), (std::vector<int>{0, 0}));
  d = decode(osc.substr(0, kMaxKeyBytes - 1) + "\x1b", 0);
  EXPECT_TRUE(d.string_goes_on);
  EXPECT_EQ(d.consumed, kMaxKeyBytes - 1);
  // One that ends within the bytes is a key as before.
  d = decode(osc.substr(0, kMaxKeyBytes - 1) + "\a", 0);
  EXPECT_FALSE(d.string_goes_on);
  EXPECT_EQ(d.consumed, kMaxKeyBytes);
}

TEST(KeyDecoder, StringEnd) {
  struct Case {
    std::string bytes;
    std::size_t consumed;
    bool ended;
  };
  const Case cases[] = {
      {"ffff", 4, false},    {"ff\a", 3, true},     {"ff\x1b\\x", 4, true}, {"ff\x1b", 2, false},
      {"ff\x1b[A", 2, true}, {"\x18rest", 1, true}, {"ab\x1a", 3, true},    {"", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const StringEnd end =
        string_end(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(end.consumed, c.consumed);
    EXPECT_EQ(end.ended, c.ended);
  }
}

// A cursor key whose bytes come apart by 10 to 30 ms is still the key: the
// ESC wait is longer than that.
TEST(KeyDecoder, SplitCursorKeyWithinTheEscWait) {
  for (const int waited : {10, 30, kEscWaitMs - 1}) {
    SCOPED_TRACE(waited);
    EXPECT_EQ(decode("\x1b", waited).consumed, 0u);
    EXPECT_EQ(decode("\x1b[", waited).consumed, 0u);
    EXPECT_EQ(codes(decode("\x1b[A", waited)), (std::vector<int>{0, 72}));
  }
}

// A sequence begun but not finished in time is a key, never the ESC key.
TEST(KeyDecoder, TimedOutPrefixIsNotEsc) {
  for (const std::string prefix : {"\x1b[", "\x1bO", "\x1b[1", "\x1b[1;", "\x1b[[", "\x1b[15"}) {
    SCOPED_TRACE(prefix.substr(1));
    EXPECT_EQ(decode(prefix, kEscWaitMs - 1).consumed, 0u);
    const DecodedKey d = decode(prefix, kEscWaitMs);
    EXPECT_EQ(d.consumed, prefix.size());
    EXPECT_EQ(codes(d), (std::vector<int>{0, 0}));
  }
}

// Sequences we do not know are read to their end, so none of their bytes is
// taken for a key of its own, and they are never ESC.
TEST(KeyDecoder, UnknownSequencesAreReadWhole) {
  struct Case {
    std::string bytes;
    std::size_t consumed;
  };
  const Case cases[] = {
      {"\x1b[1;5Z", 6},     // a modifier on a final we do not know
      {"\x1b[1;2;3~", 8},   // three parameters
      {"\x1b[200~", 6},     // bracketed paste start
      {"\x1b[99~", 5},      // no such key
      {"\x1b[?1;2c", 7},    // a terminal's answer
      {"\x1b[1;2$y", 7},    // a mode report, with its intermediate '$'
      {"\x1bOx", 3},        // SS3 with a final we do not know
      {"\x1b[ q", 4},       // with an intermediate byte
      {"\x1b[[Z", 4},       // Linux console, no such F key
      {"\x1bx", 2},         // Alt-x
      {"\x1b\xc3\xa7", 3},  // Alt-ç: the whole character goes with it
      {"\x1b[\x01", 2},     // broken off by a control byte, which is left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(1));
    const DecodedKey d = decode(c.bytes + "z");
    EXPECT_EQ(d.consumed, c.consumed);
    EXPECT_EQ(codes(d), (std::vector<int>{0, 0}));
  }
}

// However the bytes arrive, a key is never longer than kMaxKeyBytes.
TEST(KeyDecoder, OverlongSequenceIsCutAtTheLongestKey) {
  const std::string bytes = "\x1b[" + std::string(kMaxKeyBytes, '1');
  for (const std::size_t n : {kMaxKeyBytes, bytes.size()}) {
    const DecodedKey d = decode(bytes.substr(0, n), 0);
    EXPECT_EQ(d.consumed, kMaxKeyBytes);
    EXPECT_EQ(codes(d), (std::vector<int>{0, 0}));
  }
  EXPECT_EQ(decode(bytes.substr(0, kMaxKeyBytes - 1), 0).consumed, 0u);
  // Alt with it: the first ESC counts towards the longest key.
  const DecodedKey alt = decode("\x1b" + bytes, 0);
  EXPECT_EQ(alt.consumed, kMaxKeyBytes);
  EXPECT_EQ(codes(alt), (std::vector<int>{0, 0}));
}

TEST(KeyDecoder, PlainKeys) {
  struct Case {
    std::string bytes;
    int code;
  };
  const Case cases[] = {
      {"a", 'a'}, {" ", ' '}, {"\n", 13}, {"\r", 13}, {"\x7f", 127}, {"\t", 9},
  };
  for (const Case& c : cases) {
    const DecodedKey d = decode(c.bytes + "b");
    EXPECT_EQ(d.consumed, 1u);
    EXPECT_EQ(codes(d), std::vector<int>{c.code}) << int(c.bytes[0]);
  }
}

TEST(KeyDecoder, ZeroByteIsCtrlAtWithItsScanCode) {
  const DecodedKey d = decode(std::string(1, '\0'));
  EXPECT_EQ(d.consumed, 1u);
  EXPECT_EQ(codes(d), (std::vector<int>{0, 3}));
}

TEST(KeyDecoder, Utf8CharacterIsOneKey) {
  struct Case {
    std::string bytes;
    int code;
  };
  const Case cases[] = {
      {"\xc3\xa7", 0xE7},         // ç
      {"\xc3\xbc", 0xFC},         // ü
      {"\xc5\x9f", '?'},          // ş: beyond Latin-1
      {"\xe2\x82\xac", '?'},      // €
      {"\xf0\x9f\x98\x80", '?'},  // an emoji
  };
  for (const Case& c : cases) {
    const DecodedKey d = decode(c.bytes + "b");
    EXPECT_EQ(d.consumed, c.bytes.size());
    EXPECT_EQ(codes(d), std::vector<int>{c.code});
    for (std::size_t n = 1; n < c.bytes.size(); ++n) {
      EXPECT_EQ(decode(c.bytes.substr(0, n)).consumed, 0u);
    }
  }
}

TEST(KeyDecoder, BrokenUtf8GivesItsBytesOneByOne) {
  // A lead byte followed by no continuation, or left alone too long.
  DecodedKey d = decode("\xc3z");
  EXPECT_EQ(d.consumed, 1u);
  EXPECT_EQ(codes(d), std::vector<int>{0xC3});
  d = decode("\xe2\x82", kEscWaitMs);
  EXPECT_EQ(d.consumed, 1u);
  EXPECT_EQ(codes(d), std::vector<int>{0xE2});
  d = decode("\x80");  // a stray continuation byte
  EXPECT_EQ(d.consumed, 1u);
  EXPECT_EQ(codes(d), std::vector<int>{0x80});
}

TEST(KeyDecoder, OverlongAndSurrogateFormsAreNoCharacter) {
  // ESC and 0 written in more bytes than they need must not read as ESC or
  // as the start of a scan code; neither may a surrogate or a code past U+10FFFF.
  for (const std::string bytes : {"\xe0\x80\x9b", "\xe0\x80\x80", "\xc0\x9b", "\xc1\xbf",
                                  "\xf0\x80\x80\x9b", "\xed\xa0\x80", "\xf4\x90\x80\x80"}) {
    const DecodedKey d = decode(bytes);
    EXPECT_EQ(d.consumed, 1u) << ::testing::PrintToString(bytes);
    EXPECT_EQ(codes(d), std::vector<int>{static_cast<unsigned char>(bytes[0])});
  }
}

TEST(KeyDecoder, SingleByteCharsetGivesEveryByte) {
  const DecodedKey d = decode("\xc3\xa7", 0, /*utf8=*/false);
  EXPECT_EQ(d.consumed, 1u);
  EXPECT_EQ(codes(d), std::vector<int>{0xC3});
  EXPECT_EQ(codes(decode("\xe7", 0, false)), std::vector<int>{0xE7});
}

TEST(KeyDecoder, NothingGivesNothing) { EXPECT_EQ(decode("", kEscWaitMs).consumed, 0u); }

}  // namespace
}  // namespace velundra
