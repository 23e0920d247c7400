#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "console/posix/fd_pair-posix.h"
#include "console/posix/terminal_keyboard-posix.h"

namespace velundra {
namespace {

using testing::Pipe;

std::vector<int> keys(KeyReader& k, int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(k.getch());
  return v;
}

TEST(TerminalKeyboard, KeysArriveDecodedAndTwoCodeKeysComeInTurn) {
  Pipe p;
  TerminalKeyboard board(p.read_end(), true);
  KeyReader k(board);
  p.put("a\x1b[A\n\xc3\xa7\x1b[24~");
  EXPECT_EQ(keys(k, 7), (std::vector<int>{'a', 0, 72, 13, 0xE7, 0, 134}));
}

// The writer keeps the pipe open and sends nothing more: the ESC stands alone.
TEST(TerminalKeyboard, LoneEscIsEsc) {
  Pipe p;
  TerminalKeyboard board(p.read_end(), true);
  KeyReader k(board);
  p.put("\x1b");
  EXPECT_EQ(k.getch(), 27);
  p.put("x");
  EXPECT_EQ(k.getch(), 'x');
}

// A string far longer than the buffer, in pieces, is one key up to its end;
// the key after it is itself.
TEST(TerminalKeyboard, LongStringIsOneKey) {
  Pipe p;
  TerminalKeyboard board(p.read_end(), true);
  KeyReader k(board);
  p.put("\x1b]11;rgb:" + std::string(500, 'f'));
  p.put(std::string(500, 'f') + "\x1b");
  p.put("\\x\x1bP" + std::string(300, 'q') + "\ay");
  EXPECT_EQ(keys(k, 6), (std::vector<int>{0, 0, 'x', 0, 0, 'y'}));
}

// A timer's signal every 5 ms, a bounded number of times, interrupting
// every wait (no SA_RESTART).
volatile std::sig_atomic_t ticks = 0;
constexpr int kTicks = 400;

extern "C" void on_tick(int) {
  ticks = ticks + 1;
  if (ticks < kTicks) return;
  const itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
}

// The wait for the rest of a key keeps its deadline across signals: under a
// steady stream of them a lone ESC is still the ESC key, long before the
// stream ends.
TEST(TerminalKeyboard, LoneEscUnderASignalEvery5ms) {
  struct sigaction tick {
  }, old{};
  tick.sa_handler = on_tick;
  sigemptyset(&tick.sa_mask);
  ASSERT_EQ(sigaction(SIGALRM, &tick, &old), 0);
  Pipe p;
  TerminalKeyboard board(p.read_end(), true);
  KeyReader k(board);
  p.put("\x1b");
  ticks = 0;
  const itimerval every_5ms{{0, 5000}, {0, 5000}};
  setitimer(ITIMER_REAL, &every_5ms, nullptr);
  const int key = k.getch();
  const int seen_after = ticks;
  const itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &old, nullptr);
  EXPECT_EQ(key, 27);
  EXPECT_LT(seen_after, kTicks) << "ESC only once the signals had stopped";
}

TEST(TerminalKeyboard, PrefixLeftUnfinishedIsNotEsc) {
  Pipe p;
  TerminalKeyboard board(p.read_end(), true);
  KeyReader k(board);
  p.put("\x1b[");
  EXPECT_EQ(keys(k, 2), (std::vector<int>{0, 0}));
}

// Once the input has ended every key is Enter at once, and the keyboard does
// not read again: a new pipe put in place of the old one is never touched.
TEST(TerminalKeyboard, EndedInputGivesEnterWithoutReading) {
  Pipe p;
  const int fd = dup(p.read_end());
  ASSERT_GE(fd, 0);
  TerminalKeyboard board(fd, true);
  KeyReader k(board);
  p.put("q");
  p.close_write();
  EXPECT_EQ(k.getch(), 'q');
  EXPECT_TRUE(k.may_wait());
  EXPECT_EQ(k.getch(), 13);
  EXPECT_FALSE(k.may_wait());

  Pipe fresh;
  fresh.put("zz");
  ASSERT_EQ(dup2(fresh.read_end(), fd), fd);
  EXPECT_EQ(keys(k, 3), (std::vector<int>{13, 13, 13}));
  char c = 0;
  EXPECT_EQ(read(fd, &c, 1), 1);  // still there: nobody read it
  EXPECT_EQ(c, 'z');
  close(fd);
}

TEST(TerminalKeyboard, EndInTheMiddleOfASequenceGivesItWhole) {
  Pipe p;
  TerminalKeyboard board(p.read_end(), true);
  KeyReader k(board);
  p.put("\x1b[1");
  p.close_write();
  EXPECT_EQ(keys(k, 3), (std::vector<int>{0, 0, 13}));
}

TEST(TerminalKeyboard, NoTerminalNeverWaits) {
  TerminalKeyboard board(-1, true);
  KeyReader k(board);
  EXPECT_FALSE(k.may_wait());
  EXPECT_EQ(keys(k, 3), (std::vector<int>{13, 13, 13}));
}

// Whole keys come with the bytes they were sent as.
TEST(TerminalKeyboard, NextKeyGivesTheBytesOfEachKey) {
  Pipe p;
  TerminalKeyboard board(p.read_end(), true);
  KeyReader k(board);
  p.put("a\xc3\xa7\x1b[15~\r");
  p.close_write();
  struct Expected {
    std::string bytes;
    std::vector<int> codes;
  };
  const Expected expected[] = {
      {"a", {'a'}}, {"\xc3\xa7", {0xE7}}, {"\x1b[15~", {0, 63}}, {"\r", {13}}};
  for (const Expected& e : expected) {
    const KeyPress key = k.next_key();
    ASSERT_FALSE(key.ended);
    EXPECT_EQ(std::string(key.bytes), e.bytes);
    EXPECT_EQ(std::vector<int>(key.codes, key.codes + key.count), e.codes);
  }
  const KeyPress end = k.next_key();
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(end.bytes.size(), 0u);
}

TEST(TerminalKeyboard, SingleByteCharsetGivesBytes) {
  Pipe p;
  TerminalKeyboard board(p.read_end(), false);
  KeyReader k(board);
  p.put("\xc3\xa7");
  EXPECT_EQ(keys(k, 2), (std::vector<int>{0xC3, 0xA7}));
}

}  // namespace
}  // namespace velundra
