// The catalogue read in memory, as the web page reads its own: over the
// Turkish catalogue msgfmt compiled, whole and damaged.
#include "dialogue/message_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace velundra {
namespace {

std::vector<unsigned char> turkish_mo() {
#ifdef VELUNDRA_TR_MO
  std::ifstream file(VELUNDRA_TR_MO, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
#else
  return {};
#endif
}

std::string found(const MessageCatalogue& catalogue, const char* english) {
  const char* text = catalogue.find(english);
  return text != nullptr ? text : "(none)";
}

TEST(MessageCatalogue, FindsEveryTranslationAndNothingElse) {
  const std::vector<unsigned char> mo = turkish_mo();
  if (mo.empty()) GTEST_SKIP() << "this build compiles no catalogue (no gettext)";
  const MessageCatalogue catalogue(mo);
  struct Case {
    const char* english;
    const char* turkish;
  };
  // The first and last of the sorted originals, and one between.
  const Case cases[] = {
      {"'%s' is not a number", "'%s' bir sayı değil"},
      {"See the help below the screen.", "Yardım için ekranın altındaki açıklamaya bakın."},
      {"unknown option '%s'", "bilinmeyen seçenek '%s'"},
      {"Try 'velundra --help'.", "Yardım için: 'velundra --help'."},
  };
  for (const Case& c : cases) EXPECT_EQ(found(catalogue, c.english), c.turkish) << c.english;
  for (const char* missing : {"Try 'velundra --help'", "zzz", "'%s' is not a numbe", "!"})
    EXPECT_EQ(found(catalogue, missing), "(none)") << missing;
}

TEST(MessageCatalogue, ADamagedCatalogueHoldsNothing) {
  const std::vector<unsigned char> mo = turkish_mo();
  if (mo.empty()) GTEST_SKIP() << "this build compiles no catalogue (no gettext)";
  std::vector<unsigned char> other_magic = mo;
  other_magic[0] ^= 1;
  std::vector<unsigned char> huge_count = mo;
  huge_count[11] = 0x7f;  // the count's high byte: the tables pass the end
  std::vector<unsigned char> unterminated = mo;
  unterminated.back() = 'x';  // the last text loses its terminator
  const std::vector<std::vector<unsigned char>> damaged = {
      {}, {mo.begin(), mo.begin() + 19}, {mo.begin(), mo.begin() + 28}, other_magic, huge_count};
  for (const auto& bytes : damaged)
    EXPECT_EQ(found(MessageCatalogue(bytes), "unknown option '%s'"), "(none)") << bytes.size();
  // Cut anywhere, a catalogue never reads past its end (ASan would say).
  for (std::size_t n = 0; n < mo.size(); n += 7)
    (void)MessageCatalogue({mo.data(), n}).find("unknown option '%s'");
  (void)MessageCatalogue(unterminated).find("zzz");
}

}  // namespace
}  // namespace velundra
