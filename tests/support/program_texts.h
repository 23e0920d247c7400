// The program's own texts, as it writes them, for every test that reads
// them back: the banner, the entry's prompts and drawn values, its closing
// lines.
#pragma once

namespace velundra::texts {

inline constexpr const char* kBannerTitle = "Velundra programının işlem bölümü";
inline constexpr const char* kBetaMarker = "  ! B E T A !";
inline constexpr const char* kBannerFiveSteps =
    "Yalnız   5  a ş a m a d a   ulaşılabilecekse sayıya ulaşıyor.";

inline constexpr const char* kTargetPrompt =
    "Ulasilmasi gereken 3 basamaklı sayı (rasgele için 0 girin):";
inline constexpr const char* kSixthPrompt =
    "6. sayıyı girin (25,40,50,60,75,90,100 gibi birşey) (rasgele için 0 girin):";
inline constexpr const char* kDrawnTarget = "Ulaşılması gereken sayi ";
inline constexpr const char* kDrawnSixth = "6. sayı:";
inline constexpr const char* kClosingLine1 = "Programın insan mantığına daha yakın çalışması için";
inline constexpr const char* kClosingLine2 = "1. ve 6. sayi yer değiştirildi. (Çıkmak için ESC)";

}  // namespace velundra::texts
