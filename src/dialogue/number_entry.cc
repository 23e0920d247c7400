#include "dialogue/number_entry.h"

#include <cstdint>
#include <string_view>

#include "dialogue/entry_ranges.h"
#include "dialogue/generator.h"
#include "shared/console.h"
#include "shared/line.h"
#include "shared/state.h"

namespace velundra {

namespace {

constexpr int kTargetRow = 4;
constexpr int kFirstDigitRow = 6;
constexpr int kSixthRow = 11;

// One read into the number's variable. Once the input has ended nothing can
// replace an out-of-range entry, so it is drawn like a 0 instead of being
// asked for again and again.
void read_into(std::int32_t& v) {
  if (console().read_number(v) == ReadResult::kEnded) v = 0;
}

// The row is emptied first: a prompt asked again, or a drawn value, takes the
// place of what stood there.
void write_on_row(int row, std::string_view text) {
  Console& c = console();
  c.gotoxy(1, row);
  c.delline();
  c.write(text);
}

void enter_target(std::int32_t& usayi) {
  while (!kTargetRange.holds(usayi)) {
    write_on_row(kTargetRow, "Ulasilmasi gereken 3 basamaklı sayı (rasgele için 0 girin):");
    read_into(usayi);
    if (usayi == 0) {
      usayi = random(900) + 100;
      // Where the cursor stands, below the prompt that keeps its 0.
      Line<48> drawn;
      drawn << "Ulaşılması gereken sayi " << usayi;
      console().write(drawn.view());
    }
  }
}

void enter_digit(std::int32_t (&sayi)[6], std::int32_t j) {
  std::int32_t& v = sayi[j - 1];
  const int row = kFirstDigitRow + static_cast<int>(j) - 1;
  while (!kDigitRange.holds(v)) {
    Line<64> prompt;
    prompt << j << " . rakamı girin (rasgele için 0 girin):";
    write_on_row(row, prompt.view());
    read_into(v);
    if (v == 0) {
      v = random(9) + 1;
      Line<32> drawn;
      drawn << j << ". rakam:" << v << "\n";
      write_on_row(row, drawn.view());
    }
  }
}

void enter_sixth(std::int32_t (&sayi)[6]) {
  std::int32_t& v = sayi[5];
  while (!kSixthRange.holds(v)) {
    write_on_row(kSixthRow,
                 "6. sayıyı girin (25,40,50,60,75,90,100 gibi birşey) (rasgele için 0 girin):");
    read_into(v);
    if (v == 0) {
      tik();
      v = random(3) * 25 + 25;
      Line<32> drawn;
      drawn << "6. sayı:" << v << "\n";
      write_on_row(kSixthRow, drawn.view());
    }
  }
}

}  // namespace

void SayilariGir(SearchContext& run) {
  enter_target(run.usayi);
  std::int32_t(&sayi)[6] = run.sayi;
  for (auto& v : sayi) v = 0;
  for (std::int32_t j = 1; j <= 5; ++j) enter_digit(sayi, j);
  enter_sixth(sayi);

  const std::int32_t first = sayi[0];
  sayi[0] = sayi[5];
  sayi[5] = first;

  Console& c = console();
  c.write("Programın insan mantığına daha yakın çalışması için\n");
  c.write("1. ve 6. sayi yer değiştirildi. (Çıkmak için ESC)\n");
}

}  // namespace velundra
