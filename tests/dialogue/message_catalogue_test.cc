// The catalogue read in memory, as the web page reads its own: over the
// Turkish catalogue msgfmt compiled, whole and damaged, and over catalogues
// made by hand at the edges of the file.
#include "dialogue/message_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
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

// A catalogue made by hand, laid out as msgfmt never does: the texts first,
// then the translations' table, then the originals' table at the very end of
// the file. `pairs` are sorted by their originals.
std::vector<unsigned char> tables_last(
    const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::vector<unsigned char> mo(28, 0);
  const auto put = [&mo](std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) mo[at + k] = static_cast<unsigned char>(v >> (8 * k));
  };
  std::vector<std::pair<std::uint32_t, std::uint32_t>> originals, translations;  // length, offset
  for (const auto& [english, translated] : pairs) {
    for (const std::string* text : {&english, &translated}) {
      auto& table = text == &english ? originals : translations;
      table.emplace_back(static_cast<std::uint32_t>(text->size()),
                         static_cast<std::uint32_t>(mo.size()));
      mo.insert(mo.end(), text->begin(), text->end());
      mo.push_back('\0');
    }
  }
  const auto count = static_cast<std::uint32_t>(pairs.size());
  put(0, 0x950412de);
  put(8, count);
  const auto table_at = [&](const auto& table) {
    const auto at = static_cast<std::uint32_t>(mo.size());
    mo.resize(mo.size() + 8 * table.size());
    for (std::size_t k = 0; k < table.size(); ++k) {
      put(at + 8 * k, table[k].first);
      put(at + 8 * k + 4, table[k].second);
    }
    return at;
  };
  put(16, table_at(translations));
  put(12, table_at(originals));
  return mo;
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

// Any layout that stays within the file is read: here the originals' table
// ends exactly where the file does.
TEST(MessageCatalogue, ReadsATableThatEndsAtTheFilesEnd) {
  const std::vector<unsigned char> mo = tables_last({{"a", "b"}, {"ccc", "dd"}});
  const MessageCatalogue catalogue(mo);
  EXPECT_EQ(found(catalogue, "a"), "b");
  EXPECT_EQ(found(catalogue, "ccc"), "dd");
  EXPECT_EQ(found(catalogue, "b"), "(none)");
}

// A catalogue cut just before a text's terminator: that text is no text, and
// nothing past the cut is read (the bytes sit in a block of exactly their
// size, where the sanitizers see a read past it).
TEST(MessageCatalogue, ATextCutBeforeItsTerminatorIsNone) {
  // Header, the two tables, then the texts: the translation of "a" last.
  std::vector<unsigned char> mo(28 + 16, 0);
  const auto put = [&mo](std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) mo[at + k] = static_cast<unsigned char>(v >> (8 * k));
  };
  put(0, 0x950412de);
  put(8, 1);
  put(12, 28);      // originals
  put(16, 28 + 8);  // translations
  put(28, 1);       // "a" at 44
  put(32, 44);
  put(36, 5);  // "bbbbb" at 46, its terminator at 51
  put(40, 46);
  for (const char c : {'a', '\0', 'b', 'b', 'b', 'b', 'b', '\0'})
    mo.push_back(static_cast<unsigned char>(c));
  ASSERT_EQ(found(MessageCatalogue(mo), "a"), "bbbbb") << "the whole catalogue is read";
  const std::size_t cut = mo.size() - 1;  // without the last terminator
  const auto exact = std::make_unique<unsigned char[]>(cut);
  std::copy(mo.begin(), mo.begin() + static_cast<std::ptrdiff_t>(cut), exact.get());
  EXPECT_EQ(found(MessageCatalogue({exact.get(), cut}), "a"), "(none)");
}

}  // namespace
}  // namespace velundra
