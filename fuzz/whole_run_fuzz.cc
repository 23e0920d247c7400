// A whole run, from the banner through the entry and the search to the
// total, with the fuzz input as standard input and no keyboard: every key
// wait is answered at once with a key other than ESC.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/number_reader.h"
#include "dialogue/generator.h"
#include "dialogue/program.h"
#include "fuzz_check.h"
#include "shared/console.h"
#include "shared/state.h"

namespace {

using namespace velundra;

class MemorySource : public ByteSource {
 public:
  MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  int next() override { return pos_ < size_ ? data_[pos_++] : kEnd; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

bool in(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }

// The decimal number at the front of s, which must be there; s moves past it.
std::int64_t take_number(std::string_view& s) {
  FUZZ_CHECK(!s.empty() && s[0] >= '0' && s[0] <= '9');
  std::int64_t v = 0;
  while (!s.empty() && s[0] >= '0' && s[0] <= '9' && v < 100000000) {
    v = v * 10 + (s[0] - '0');
    s.remove_prefix(1);
  }
  return v;
}

bool take(std::string_view& s, std::string_view prefix) {
  if (s.substr(0, prefix.size()) != prefix) return false;
  s.remove_prefix(prefix.size());
  return true;
}

// The puzzle that the entry must come to for this input and clock, worked
// out from the entry's rules alone: each number asked while it is out of
// range, a 0 or a first unanswered prompt drawn, an ended input drawn too
// (nothing can replace an out-of-range entry then), first and sixth
// exchanged at the end.
struct Puzzle {
  std::int32_t target = 0;
  std::int32_t numbers[6] = {};
  std::size_t reads = 0;
  bool sixth_drawn = false;
};

Puzzle expected_puzzle(const std::uint8_t* data, std::size_t size, std::uint32_t clock) {
  MemorySource source(data, size);
  NumberReader reader(source);
  seed_generator(clock & 0xFFFFu);
  Puzzle p;
  auto ask = [&](std::int32_t& v, std::int32_t lo, std::int32_t hi, auto draw) {
    bool drawn = false;
    while (!in(v, lo, hi)) {
      ++p.reads;
      if (reader.read(v) == ReadResult::kEnded) v = 0;
      if (v == 0) {
        v = draw();
        drawn = true;
      }
    }
    return drawn;
  };
  ask(p.target, 100, 999, [] { return random(900) + 100; });
  for (int j = 0; j < 5; ++j) ask(p.numbers[j], 1, 9, [] { return random(9) + 1; });
  p.sixth_drawn = ask(p.numbers[5], 25, 100, [] { return random(3) * 25 + 25; });
  const std::int32_t first = p.numbers[0];
  p.numbers[0] = p.numbers[5];
  p.numbers[5] = first;
  return p;
}

class FuzzConsole : public Console {
 public:
  FuzzConsole(const std::uint8_t* data, std::size_t size, std::uint32_t clock)
      : source_(data, size),
        reader_(source_),
        size_(size),
        clock_(clock),
        want_(expected_puzzle(data, size, clock)) {}

  void clrscr() override { line_.clear(); }
  void gotoxy(int, int) override { line_.clear(); }
  void delline() override {}
  void write(std::string_view text) override {
    for (const char ch : text) {
      if (ch != '\n') {
        line_ += ch;
        continue;
      }
      if (entry_over_) line_done();
      line_.clear();
    }
  }

  ReadResult read_number(std::int32_t& value) override {
    FUZZ_CHECK(!entry_over_);
    // A read short of the end takes at least a byte; an ended read makes
    // the number drawn. So the entry cannot read more often than this.
    FUZZ_CHECK(++reads_ <= size_ + 7);
    return reader_.read(value);
  }

  int getch() override {
    FUZZ_CHECK(entry_over_);
    // One key wait per report, right after its line, while l still holds
    // the number that the line shows.
    FUZZ_CHECK(++keys_ == reports_);
    FUZZ_CHECK(clicks_ == reports_);  // the click comes before the wait
    FUZZ_CHECK(l == last_komb_);
    return ' ';
  }
  void sound(int hz) override {
    if (hz == 1000) ++clicks_;
  }
  void nosound() override {}
  void delay(int) override {}
  std::uint32_t clock_seconds() override { return clock_; }

  void end_entry() override {
    // The entry is over: the puzzle must lie within its ranges, large
    // number first after the exchange.
    FUZZ_CHECK(!entry_over_);
    FUZZ_CHECK(in(usayi, 100, 999));
    FUZZ_CHECK(in(sayi[0], 25, 100));
    for (int i = 1; i < 6; ++i) FUZZ_CHECK(in(sayi[i], 1, 9));
    // And it is the puzzle that the input and the draws make.
    FUZZ_CHECK(usayi == want_.target);
    for (int i = 0; i < 6; ++i) FUZZ_CHECK(sayi[i] == want_.numbers[i]);
    FUZZ_CHECK(reads_ == want_.reads);
    // Only the draw of the sixth number clicks during the entry.
    FUZZ_CHECK(clicks_ == (want_.sixth_drawn ? 1u : 0u));
    clicks_ = 0;
    entry_over_ = true;
    usayi_ = usayi;
    for (int i = 0; i < 6; ++i) sayi_[i] = sayi[i];
  }

  [[noreturn]] void exit(int) override {
    // No ESC is ever given, so nothing may end the run early.
    std::fprintf(stderr, "exit called during the run\n");
    std::abort();
  }

  // After run_program has returned.
  void check_end(int status) {
    FUZZ_CHECK(status == 0);
    FUZZ_CHECK(entry_over_);
    FUZZ_CHECK(line_.empty());
    FUZZ_CHECK(l == 656101);
    FUZZ_CHECK(static_cast<std::size_t>(l2) == reports_);
    FUZZ_CHECK(keys_ == reports_);
    FUZZ_CHECK(clicks_ == reports_);  // a click with every report
    FUZZ_CHECK(usayi == usayi_);
    for (int i = 0; i < 6; ++i) FUZZ_CHECK(sayi[i] == sayi_[i]);
    const std::string total = "Toplam " + std::to_string(reports_) + " tane bulundu.";
    FUZZ_CHECK(last_line_ == total);
  }

 private:
  // A line after the entry: a report, or the closing total.
  void line_done() {
    FUZZ_CHECK(!total_seen_);  // the total is the last line
    std::string_view s = line_;
    if (!take(s, "komb.:")) {
      last_line_ = line_;
      total_seen_ = true;
      return;
    }
    // komb.:N, (o)islem: five step texts, each "x o y=r ", the last r the target.
    const std::int64_t komb = take_number(s);
    FUZZ_CHECK(komb > last_komb_ && komb <= 656100);
    last_komb_ = static_cast<std::int32_t>(komb);
    FUZZ_CHECK(take(s, ", ("));
    FUZZ_CHECK(!s.empty());
    const char op = s[0];
    FUZZ_CHECK(op == '+' || op == '-' || op == '*');
    s.remove_prefix(1);
    FUZZ_CHECK(take(s, ")islem: "));
    FUZZ_CHECK(s.size() < static_cast<std::size_t>(kIslemstrSize));
    std::int64_t result = -1;
    char last_op = 0;
    for (int step = 0; step < 5; ++step) {
      take_number(s);
      FUZZ_CHECK(!s.empty());
      last_op = s[0];
      s.remove_prefix(1);
      take_number(s);
      FUZZ_CHECK(take(s, "="));
      result = take_number(s);
      FUZZ_CHECK(take(s, " "));
    }
    FUZZ_CHECK(s.empty());
    FUZZ_CHECK(last_op == op);
    FUZZ_CHECK(result == usayi);
    ++reports_;
    last_line_ = line_;
  }

  MemorySource source_;
  NumberReader reader_;
  std::size_t size_;
  std::uint32_t clock_;
  std::string line_;
  std::string last_line_;
  bool entry_over_ = false;
  bool total_seen_ = false;
  std::size_t reads_ = 0;
  std::size_t keys_ = 0;
  std::size_t reports_ = 0;
  std::size_t clicks_ = 0;
  Puzzle want_;
  std::int32_t last_komb_ = 0;
  std::int32_t usayi_ = 0;
  std::int32_t sayi_[6] = {};
};

// The clock from the input, so that the draws vary with it and a finding
// replays exactly.
std::uint32_t clock_from(const std::uint8_t* data, std::size_t size) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  reset_state();
  FuzzConsole fc(data, size, clock_from(data, size));
  set_console(&fc);
  fc.check_end(run_program());
  return 0;
}
