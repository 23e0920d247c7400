// A value a message repeats, as it reaches the terminal: nothing in it may
// act on the terminal, and a long one is cut.
#include "dialogue/quoting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace velundra {
namespace {

// One row of the table: a value as it comes in and the exact text it must become. The label is
// printed when the row fails.
struct Case {
  const char* what;
  std::string value;
  // With true, well-formed characters may pass whole. With false each byte above 0x7F is escaped,
  // so the two bytes of ç become \303\247.
  bool utf8;
  std::string shown;
};

// Control characters with a C escape get its short form, other escaped bytes get three octal
// digits. Malformed UTF-8 is escaped byte by byte without swallowing what follows: \xc3 before x
// gives \303x. Being well formed is not enough to pass, as the C1 controls and format characters
// show.
TEST(EscapeQuoted, AsGnuToolsQuote) {
  // Some literals are split because a hex escape takes in every hex digit after it: \x9b followed
  // directly by 2J would be read as \x9b2. Values holding a NUL are given a length, as the string
  // would otherwise end there.
  const Case cases[] = {
      {"plain", "523x", true, "523x"},
      {"empty", "", true, ""},
      {"a title and a clear", "\x1b]0;x\a\x1b[2J", true, "\\033]0;x\\a\\033[2J"},
      {"C escapes", "\b\t\n\v\f\r", true, "\\b\\t\\n\\v\\f\\r"},
      {"DEL and a low control", std::string("\x7f\x01", 2), true, "\\177\\001"},
      {"NUL inside", std::string("a\0b", 3), true, "a\\000b"},
      {"the quote and the backslash", "it's a\\b", true, "it\\'s a\\\\b"},
      {"Turkish letters stay", "sayı çğ", true, "sayı çğ"},
      {"an emoji stays", "\xf0\x9f\x98\x80", true, "\xf0\x9f\x98\x80"},
      {"C1 CSI in UTF-8",
       "\xc2\x9b"
       "2J",
       true, "\\302\\2332J"},
      {"C1 NEL", "\xc2\x85", true, "\\302\\205"},
      {"C1 APC, the last", "\xc2\x9f", true, "\\302\\237"},
      {"no-break space stays", "\xc2\xa0", true, "\xc2\xa0"},
      {"a stray continuation byte",
       "\x9b"
       "2J",
       true, "\\2332J"},
      {"a character cut short", "\xc3", true, "\\303"},
      {"a lead then ASCII", "\xc3x", true, "\\303x"},
      {"overlong slash", "\xc0\xaf", true, "\\300\\257"},
      {"overlong three bytes", "\xe0\x80\xaf", true, "\\340\\200\\257"},
      {"overlong four bytes", "\xf0\x80\x80\xaf", true, "\\360\\200\\200\\257"},
      {"overlong four bytes of U+FFFF", "\xf0\x8f\xbf\xbf", true, "\\360\\217\\277\\277"},
      {"a surrogate", "\xed\xa0\x80", true, "\\355\\240\\200"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", true, "\\364\\220\\200\\200"},
      // Format characters (Unicode's Cf), invisible or turning the text.
      {"right-to-left override",
       "\xe2\x80\xae"
       "523",
       true,
       "\\342\\200\\256"
       "523"},
      {"zero width space", "523\xe2\x80\x8b", true, "523\\342\\200\\213"},
      {"byte order mark", "523\xef\xbb\xbf", true, "523\\357\\273\\277"},
      {"left-to-right isolate", "\xe2\x81\xa6", true, "\\342\\201\\246"},
      {"pop directional isolate", "\xe2\x81\xa9", true, "\\342\\201\\251"},
      {"Arabic letter mark", "\xd8\x9c", true, "\\330\\234"},
      {"soft hyphen",
       "5\xc2\xad"
       "23",
       true,
       "5\\302\\255"
       "23"},
      {"a tag character", "\xf3\xa0\x80\x81", true, "\\363\\240\\200\\201"},
      {"left-to-right mark", "\xe2\x80\x8e", true, "\\342\\200\\216"},
      {"the letters around a format character stay",
       "\xe2\x80\x8f"
       "ış",
       true,
       "\\342\\200\\217"
       "ış"},
      {"a hyphen is no format character", "\xe2\x80\x90", true, "\xe2\x80\x90"},
      {"not UTF-8: every high byte", "\xc3\xa7", false, "\\303\\247"},
      {"not UTF-8: a one-byte CSI among letters",
       "\xc3\x9b"
       "2J\xc3\x9b"
       "31m",
       false, "\\303\\2332J\\303\\23331m"},
      {"not UTF-8: ASCII stays", "abc", false, "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(escape_quoted(c.value, c.utf8), c.shown) << c.what;
}

// The bound counts bytes of the escaped text, not characters of the input, and the three dots come
// on top of it.
TEST(EscapeQuoted, CutPastTheBoundNeverInsideAnEscapeOrACharacter) {
  const std::string fits(kQuotedBound, '7');
  EXPECT_EQ(escape_quoted(fits, true), fits);
  EXPECT_EQ(escape_quoted(fits + "7", true), fits + "...");
  // 60,000 characters of a link: one short line.
  EXPECT_EQ(escape_quoted(std::string(60000, 'x'), true), std::string(kQuotedBound, 'x') + "...");
  // An escape that would pass the bound goes whole.
  const std::string almost(kQuotedBound - 2, '1');
  // ESC becomes the four bytes \033 and only two are left, so it is dropped entirely. The newline
  // below becomes two bytes and fits exactly.
  EXPECT_EQ(escape_quoted(almost + "\x1b", true), almost + "...");
  EXPECT_EQ(escape_quoted(almost + "\n", true), almost + "\\n");
  // So does a character of several bytes.
  const std::string nearly(kQuotedBound - 1, '1');
  // One byte is left and ç takes two in UTF-8; cutting between them would send a broken character.
  EXPECT_EQ(escape_quoted(nearly + "ç", true), nearly + "...");
  // And the escapes of one format character.
  EXPECT_EQ(escape_quoted(std::string(kQuotedBound - 8, '1') + "\xe2\x80\xae", true),
            std::string(kQuotedBound - 8, '1') + "...");
}

// Every format character Unicode's own table names (UnicodeData.txt, where
// the system has it) is escaped; the characters on either side of a run of
// them are not.
TEST(EscapeQuoted, EveryFormatCharacterOfUnicodesTable) {
  std::ifstream table("/usr/share/unicode/UnicodeData.txt");
  if (!table) GTEST_SKIP() << "no /usr/share/unicode/UnicodeData.txt (Debian: unicode-data)";
  std::string line;
  // Counts the characters tested, so that a table in which no row matched cannot pass as a
  // success.
  int format = 0;
  while (std::getline(table, line)) {
    // Fields are separated by semicolons: code point in hex, name, general category. These two
    // positions are the ends of the first and second fields, so the category starts at category +
    // 1.
    const std::size_t name = line.find(';');
    const std::size_t category = line.find(';', name + 1);
    if (name == std::string::npos || category == std::string::npos) continue;
    // The semicolon in the pattern makes the whole field match, not just its beginning.
    if (line.compare(category + 1, 3, "Cf;") != 0) continue;
    const auto c = static_cast<char32_t>(std::stoul(line.substr(0, name), nullptr, 16));
    std::string bytes;
    // Encodes the code point as UTF-8 by hand. U+00AD, for example, gives 0xC0 | 2 and 0x80 |
    // 0x2D, which are the bytes C2 AD. There is no one-byte branch because ASCII has no format
    // characters.
    if (c < 0x800) {
      bytes = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      bytes = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
               static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      bytes = {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
               static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    std::string escaped;
    for (const char b : bytes) {
      // Where char is signed, a byte such as 0xE2 is negative and the shifts below would give
      // wrong digits. As unsigned, 0xAD splits into 2, 5 and 5, written \255.
      const auto u = static_cast<unsigned char>(b);
      escaped += {'\\', static_cast<char>('0' + (u >> 6)), static_cast<char>('0' + ((u >> 3) & 7)),
                  static_cast<char>('0' + (u & 7))};
    }
    // The neighbours show that only the format character is escaped: a is plain ASCII and ç is
    // itself a sequence of two high bytes.
    EXPECT_EQ(escape_quoted("a" + bytes + "ç", true), "a" + escaped + "ç") << line;
    ++format;
  }
  EXPECT_GT(format, 100) << "the table's format characters were not found";
}

}  // namespace
}  // namespace velundra
