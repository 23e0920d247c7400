// The entry's screen as the tests expect it, built from the program's texts.
#pragma once

#include <string>

namespace velundra::testing {

inline const std::string kTargetPrompt =
    "Ulasilmasi gereken 3 basamaklı sayı (rasgele için 0 girin):";
inline const std::string kSixthPrompt =
    "6. sayıyı girin (25,40,50,60,75,90,100 gibi birşey) (rasgele için 0 girin):";
inline const std::string kClosing =
    "Programın insan mantığına daha yakın çalışması için\n"
    "1. ve 6. sayi yer değiştirildi. (Çıkmak için ESC)\n";

inline std::string digit_prompt(int j) {
  return std::to_string(j) + " . rakamı girin (rasgele için 0 girin):";
}

// A row's prompt after its row was cleared.
inline std::string ask(int row, const std::string& prompt) {
  return "<1," + std::to_string(row) + "><del>" + prompt;
}
inline std::string ask_target() { return ask(4, kTargetPrompt); }
inline std::string ask_digit(int j) { return ask(j + 5, digit_prompt(j)); }
inline std::string ask_sixth() { return ask(11, kSixthPrompt); }

inline std::string drawn_target(int v) { return "Ulaşılması gereken sayi " + std::to_string(v); }
inline std::string drawn_digit(int j, int v) {
  return "<1," + std::to_string(j + 5) + "><del>" + std::to_string(j) +
         ". rakam:" + std::to_string(v) + "\n";
}
inline std::string drawn_sixth(int v) { return "<1,11><del>6. sayı:" + std::to_string(v) + "\n"; }

// The whole entry when every number is typed in range at its first prompt.
inline std::string typed_entry() {
  std::string s = ask_target();
  for (int j = 1; j <= 5; ++j) s += ask_digit(j);
  return s + ask_sixth() + kClosing;
}

}  // namespace velundra::testing
