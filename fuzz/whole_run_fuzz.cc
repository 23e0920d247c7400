// A whole run, from the banner through the entry and the search to the
// total, through the console of a real run (RunConsole) over a scripted
// system, in one of the four ways its streams may go:
// - typed: output and keys at a terminal, the fuzz input typed as keys
//   (decoded, edited), and the keys left after the entry answer the reports,
//   an ESC among them ending the run;
// - piped: output at a terminal, the fuzz input as standard input, every
//   report answered with a blank;
// - mirrored: the fuzz input typed in the terminal's own line mode, output
//   into a file, the entry shown on the terminal as well;
// - transcript: the fuzz input from a pipe, output into a file.
// What is checked is what the streams carry: the puzzle the entry took, each
// report's line, click and key wait, the total last, and no control sequence
// but the screen's own.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/decoding_keyboard.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/number_reader.h"
#include "console/output_buffer.h"
#include "console/run_console.h"
#include "console/screen.h"
#include "dialogue/generator.h"
#include "dialogue/program.h"
#include "fuzz_check.h"
#include "shared/console.h"
#include "shared/pc_keys.h"
#include "shared/state.h"

namespace {

using namespace velundra;

// The last line of the entry: the reports follow it.
constexpr std::string_view kEntryEnd = "1. ve 6. sayi yer değiştirildi. (Çıkmak için ESC)\n";

class MemorySource : public ByteSource {
 public:
  MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  int next() override { return pos_ < size_ ? data_[pos_++] : kEnd; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Standard input a line a read, as a terminal's line mode gives it.
class LineReads final : public InputSource {
 public:
  LineReads(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}
  int next() override {
    const int c = bytes_.next();
    if (c != kEnd && at_line_start_) ++reads_;
    at_line_start_ = c == '\n';
    return c;
  }
  unsigned reads() const override { return reads_; }

 private:
  MemorySource bytes_;
  bool at_line_start_ = true;
  unsigned reads_ = 0;
};

// The fuzz input typed at the terminal, through the program's own decoding:
// its bytes come in pieces but at once, so only an ESC at the very end waits
// out its time.
class TypedBytes final : public DecodingKeyboard {
 public:
  TypedBytes(const std::uint8_t* data, std::size_t size, bool utf8)
      : DecodingKeyboard(true, utf8), data_(data), size_(size) {}

 private:
  double now_ms() override { return now_ms_; }
  bool wait_for_bytes(double deadline_ms) override {
    if (pos_ < size_ || deadline_ms == kForever) return true;  // the read finds the end
    now_ms_ = deadline_ms;
    return false;
  }
  std::size_t read_bytes(unsigned char* to, std::size_t room, bool& ended) override {
    if (pos_ == size_) {
      ended = true;
      return 0;
    }
    std::size_t n = 1 + pos_ % 5;
    if (n > room) n = room;
    if (n > size_ - pos_) n = size_ - pos_;
    std::memcpy(to, data_ + pos_, n);
    pos_ += n;
    return n;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  double now_ms_ = 0;
};

// Where the run was when the system was asked for a click or a key: the
// combination number, how much of standard output had been written, and the
// how-manieth of these asks it was.
struct Moment {
  std::int32_t l;
  std::size_t written;
  int order;
};
int asks = 0;
// The run of the input being tried; what a click or a key is asked in.
SearchContext searched_run;

// The terminal's keyboard while numbers come from a pipe: a blank for every
// report.
class Blanks final : public SystemKeyboard {
 public:
  explicit Blanks(const std::string& written) : written_(written) {}
  KeyPress next_key() override {
    asked.push_back({searched_run.l, written_.size(), asks++});
    KeyPress key;
    key.count = 1;
    key.codes[0] = ' ';
    key.bytes = " ";
    return key;
  }
  bool may_wait() const override { return true; }

  std::vector<Moment> asked;

 private:
  const std::string& written_;
};

// A keyboard that a run must never read: no report waits.
class NoKeys final : public SystemKeyboard {
 public:
  KeyPress next_key() override {
    FUZZ_CHECK(false);
    return {};
  }
  bool may_wait() const override { return false; }
};

class Recorded final : public OutputSink {
 public:
  explicit Recorded(bool whole_pieces) : OutputSink(nullptr, whole_pieces) {}
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

struct Ended {
  int status;
};

// A single-byte charset without the Turkish letters: each character beyond
// ASCII becomes '?'.
std::string single_byte(std::string_view utf8) {
  std::string out;
  for (const char ch : utf8) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += ch;
    } else if (b >= 0xC0) {
      out += '?';
    }
  }
  return out;
}

class ScriptedSystem final : public ConsoleSystem {
 public:
  ScriptedSystem(const StreamFacts& streams, std::uint32_t clock, bool whole_pieces)
      : streams_(streams), clock_(clock), out_(whole_pieces), mirror_(whole_pieces) {}

  void wire(InputSource& input, SystemKeyboard& keys) {
    parts_ = {&streams_, &out_, &mirror_, &input, &keys};
  }

  void enter_key_mode() override {
    FUZZ_CHECK(streams_.waits);
    ++key_modes;
  }
  void tone(int hz, int ms) override {
    FUZZ_CHECK(streams_.waits);
    FUZZ_CHECK(hz == 1000 && ms == 3);
    clicks.push_back({searched_run.l, out_.bytes().size(), asks++});
  }
  std::uint32_t clock_seconds() override { return clock_; }
  std::string_view in_charset(std::string_view utf8, std::string& converted) override {
    converted = single_byte(utf8);
    return converted;
  }
  [[noreturn]] void end(int status) override { throw Ended{status}; }

  const std::string& output() const { return out_.bytes(); }
  const std::string& mirror() const { return mirror_.bytes(); }

  int key_modes = 0;
  std::vector<Moment> clicks;

 private:
  const StreamFacts streams_;
  std::uint32_t clock_;
  Recorded out_;
  Recorded mirror_;
};

enum class Mode { kTyped, kPiped, kMirrored, kTranscript };

StreamFacts streams_of(Mode mode, bool utf8) {
  StreamFacts s;
  s.out_terminal = mode == Mode::kTyped || mode == Mode::kPiped;
  s.in_terminal = mode == Mode::kTyped || mode == Mode::kMirrored;
  s.waits = s.out_terminal;
  s.typed_entry = mode == Mode::kTyped;
  s.entry_mirrored = mode == Mode::kMirrored;
  s.line_controls = true;
  s.utf8 = utf8;
  return s;
}

bool in(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }

// The puzzle that the entry must come to for this input and clock, worked
// out from the entry's rules alone: each number asked while it is out of
// range, a 0 or a first unanswered prompt drawn, an ended input drawn too
// (nothing can replace an out-of-range entry then), first and sixth
// exchanged at the end.
struct Puzzle {
  std::int32_t target = 0;
  std::int32_t numbers[6] = {};
  bool sixth_drawn = false;
};

Puzzle expected_puzzle(ByteSource& source, std::uint32_t clock) {
  NumberReader reader(source);
  seed_generator(clock & 0xFFFFu);
  Puzzle p;
  auto ask = [&](std::int32_t& v, std::int32_t lo, std::int32_t hi, auto draw) {
    bool drawn = false;
    while (!in(v, lo, hi)) {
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

// The lines the typed keys make, as the entry's line editing has them: the
// echo aside, the same keys give the same lines at any column.
class UnseenTerminal final : public LineTerminal {
 public:
  UnseenTerminal(const std::uint8_t* data, std::size_t size, bool utf8) : keys_(data, size, utf8) {}
  KeyPress next_key() override { return keys_.next_key(); }
  EchoScreen& echo() override { return unseen_; }
  void echoed() override {}
  int cursor_column() const override { return 1; }
  int columns() const override { return Screen::kColumns; }

 private:
  class Unseen final : public EchoScreen {
   public:
    void text(std::string_view, int) override {}
    void back() override {}
    void up(int) override {}
    void to_column(int) override {}
    void erase_to_end() override {}
    void line_break() override {}
  };
  TypedBytes keys_;
  Unseen unseen_;
};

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

// A report line, its line break taken off: komb.:N, (o)islem: five step
// texts, each "x o y=r ", the last r the target. Gives N. On a terminal
// the last blank may stay unsent: the screen shows a blank there anyway.
std::int32_t check_report(std::string_view s, bool on_terminal) {
  FUZZ_CHECK(take(s, "komb.:"));
  const std::int64_t komb = take_number(s);
  FUZZ_CHECK(komb >= 1 && komb <= 656100);
  FUZZ_CHECK(take(s, ", ("));
  FUZZ_CHECK(!s.empty());
  const char op = s[0];
  FUZZ_CHECK(op == '+' || op == '-' || op == '*');
  s.remove_prefix(1);
  FUZZ_CHECK(take(s, ")islem: "));
  FUZZ_CHECK(s.size() < 100);  // the operation text fits 99 characters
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
    FUZZ_CHECK(take(s, " ") || (on_terminal && step == 4 && s.empty()));
  }
  FUZZ_CHECK(s.empty());
  FUZZ_CHECK(last_op == op);
  FUZZ_CHECK(result == searched_run.usayi);
  return static_cast<std::int32_t>(komb);
}

// Nothing from the input reaches a screen as a control: on a terminal the
// only sequences are the screen's own (ecma48_output.h), none where it takes none,
// and the only other controls CR, LF and BS; a transcript has none but LF; no
// C1 control, as a byte of a single-byte charset or as a UTF-8 character.
void check_controls(std::string_view out, bool terminal, bool sequences, bool utf8) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    const bool c1 = c >= 0x80 && c < 0xA0;
    if (utf8 && c == 0xC2 && i + 1 < out.size()) {
      const auto next = static_cast<unsigned char>(out[i + 1]);
      FUZZ_CHECK(next < 0x80 || next >= 0xA0);
    }
    if (c >= 0x20 && c != 0x7F && (utf8 || !c1)) continue;
    if (c == '\n' || (terminal && (c == '\r' || c == '\b'))) continue;
    FUZZ_CHECK(sequences && c == 0x1B);
    std::size_t j = i + 1;
    FUZZ_CHECK(j < out.size() && out[j] == '[');
    ++j;
    while (j < out.size() && ((out[j] >= '0' && out[j] <= '9') || out[j] == ';')) ++j;
    FUZZ_CHECK(j < out.size() && std::string_view("AGHJKM").find(out[j]) != std::string_view::npos);
    i = j;
  }
}

// Where the lines after the entry begin: the total last, the report lines
// before it, found from the end up (what was typed may read like anything).
std::size_t after_entry(std::string_view out) {
  std::size_t start = out.size();
  while (start > 0) {
    const std::size_t before = start >= 2 ? out.rfind('\n', start - 2) : std::string_view::npos;
    const std::size_t line = before == std::string_view::npos ? 0 : before + 1;
    const std::string_view text = out.substr(line, start - line);
    const bool total = start == out.size() &&
                       (text.substr(0, 7) == "Toplam " || text.substr(0, 12) == "ESC, Toplam ");
    if (!total && text.substr(0, 6) != "komb.:") break;
    start = line;
  }
  return start;
}

// The clock from the input, so that the draws vary with it and a finding
// replays exactly.
std::uint32_t clock_from(const std::uint8_t* data, std::size_t size) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

void run(const std::uint8_t* data, std::size_t size) {
  const std::uint32_t clock = clock_from(data, size);
  // Bits of the clock the draws never see choose the rest: the streams (one
  // way an input, as a run of the most reports through the screen takes a
  // second), the charset, the editing keys, the sinks, and a
  // terminal that takes no control sequences (TERM=dumb) where no line is
  // edited on it.
  const auto mode = static_cast<Mode>((clock >> 19) & 3u);
  const bool utf8 = mode != Mode::kTyped || (clock & 0x10000u) == 0;
  const bool windows_keys = (clock & 0x20000u) != 0;
  const bool whole_pieces = (clock & 0x40000u) != 0;
  StreamFacts streams = streams_of(mode, utf8);
  if ((mode == Mode::kPiped || mode == Mode::kMirrored) && (clock & 0x200000u) != 0)
    streams.controls = streams.line_controls = false;
  if (windows_keys) {
    streams.edit_keys = EditKeys{.erase = kKeyBackspace,
                                 .kill = kKeyEsc,
                                 .werase = 0x17,
                                 .eof = kKeyCtrlZ,
                                 .eof_needs_enter = true};
  }

  Puzzle want;
  if (mode == Mode::kTyped) {
    UnseenTerminal keys(data, size, utf8);
    EditedLineSource lines(keys, streams.edit_keys, utf8, true);
    want = expected_puzzle(lines, clock);
  } else {
    MemorySource bytes(data, size);
    want = expected_puzzle(bytes, clock);
  }

  searched_run = {};
  asks = 0;
  ScriptedSystem system(streams, clock, whole_pieces);
  // Typed keys are all the input there is: standard input is the terminal.
  LineReads input(data, mode == Mode::kTyped ? 0 : size);
  TypedBytes typed(data, size, utf8);
  Blanks blanks(system.output());
  NoKeys no_keys;
  SystemKeyboard& keys = mode == Mode::kTyped   ? static_cast<SystemKeyboard&>(typed)
                         : mode == Mode::kPiped ? static_cast<SystemKeyboard&>(blanks)
                                                : static_cast<SystemKeyboard&>(no_keys);
  system.wire(input, keys);
  int status = -1;
  {
    // Two output buffers of 64 KiB: kept off the stack.
    auto console = std::make_unique<RunConsole>(system);
    set_console(console.get());
    try {
      console->exit(run_program(searched_run));
    } catch (const Ended& e) {
      status = e.status;
    }
  }
  FUZZ_CHECK(status == 0);
  FUZZ_CHECK(system.key_modes == (streams.waits ? 1 : 0));

  // The entry took the puzzle that the input and the draws make, within its
  // ranges, large number first after the exchange; the search left it so.
  FUZZ_CHECK(in(searched_run.usayi, 100, 999));
  FUZZ_CHECK(in(searched_run.sayi[0], 25, 100));
  for (int i = 1; i < 6; ++i) FUZZ_CHECK(in(searched_run.sayi[i], 1, 9));
  FUZZ_CHECK(searched_run.usayi == want.target);
  for (int i = 0; i < 6; ++i) FUZZ_CHECK(searched_run.sayi[i] == want.numbers[i]);

  const std::string_view out = system.output();
  check_controls(out, streams.out_terminal, streams.out_terminal && streams.controls, utf8);
  check_controls(system.mirror(), true, streams.controls, utf8);
  const std::string entry_end_text = utf8 ? std::string(kEntryEnd) : single_byte(kEntryEnd);
  const std::size_t reports_start = after_entry(out);
  FUZZ_CHECK(reports_start >= entry_end_text.size());
  FUZZ_CHECK(out.substr(reports_start - entry_end_text.size(), entry_end_text.size()) ==
             entry_end_text);
  // The mirror shows the entry and nothing after it.
  if (streams.entry_mirrored) {
    const std::string_view mirror = system.mirror();
    FUZZ_CHECK(mirror.size() >= entry_end_text.size());
    FUZZ_CHECK(mirror.substr(mirror.size() - entry_end_text.size()) == entry_end_text);
  } else {
    FUZZ_CHECK(system.mirror().empty());
  }

  // The reports, then the total, the last line; each report clicked and
  // waited for its key right after its line was out, while l still held the
  // number that the line shows.
  std::vector<std::size_t> report_ends;  // where each report line ends in out
  std::vector<std::int32_t> kombs;
  std::int32_t last_komb = 0;
  std::string_view rest = out.substr(reports_start);
  std::string_view total;
  while (!rest.empty()) {
    const std::size_t eol = rest.find('\n');
    FUZZ_CHECK(eol != std::string_view::npos);
    const std::string_view line = rest.substr(0, eol);
    rest.remove_prefix(eol + 1);
    if (line.substr(0, 6) != "komb.:") {
      total = line;
      FUZZ_CHECK(rest.empty());
      break;
    }
    const std::int32_t komb = check_report(line, streams.out_terminal && streams.controls);
    FUZZ_CHECK(komb > last_komb);
    last_komb = komb;
    kombs.push_back(komb);
    report_ends.push_back(out.size() - rest.size());
  }
  const std::size_t reports = report_ends.size();
  FUZZ_CHECK(static_cast<std::size_t>(searched_run.l2) == reports);
  const std::string count = std::to_string(reports) + " tane bulundu.";
  if (total == "Toplam " + count) {
    FUZZ_CHECK(searched_run.l == 656101);
  } else {
    // Only a key typed at the terminal ends a run early.
    FUZZ_CHECK(mode == Mode::kTyped && total == "ESC, Toplam " + count);
    FUZZ_CHECK(reports > 0 && searched_run.l == last_komb);
  }

  const std::size_t entry_clicks = want.sixth_drawn && streams.waits ? 1 : 0;
  FUZZ_CHECK(system.clicks.size() == (streams.waits ? reports : 0) + entry_clicks);
  for (std::size_t i = 0; i < system.clicks.size(); ++i) {
    const Moment& click = system.clicks[i];
    if (i < entry_clicks) {
      FUZZ_CHECK(click.written < reports_start);
      continue;
    }
    const std::size_t r = i - entry_clicks;
    FUZZ_CHECK(click.written == report_ends[r] && click.l == kombs[r]);
  }
  if (mode == Mode::kPiped) {
    // The key wait right after the click, nothing written in between.
    FUZZ_CHECK(blanks.asked.size() == reports);
    for (std::size_t r = 0; r < reports; ++r) {
      const Moment& key = blanks.asked[r];
      FUZZ_CHECK(key.written == report_ends[r] && key.l == kombs[r]);
      FUZZ_CHECK(key.order == system.clicks[entry_clicks + r].order + 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  run(data, size);
  return 0;
}
