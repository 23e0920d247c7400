// A value a message repeats, as it reaches the terminal: nothing in it may
// act on the terminal, and a long one is cut.
#include "dialogue/quoting.h"

#include <gtest/gtest.h>

#include <string>

namespace velundra {
namespace {

struct Case {
  const char* what;
  std::string value;
  bool utf8;
  std::string shown;
};

TEST(EscapeQuoted, AsGnuToolsQuote) {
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
      {"not UTF-8: every high byte", "\xc3\xa7", false, "\\303\\247"},
      {"not UTF-8: ASCII stays", "abc", false, "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(escape_quoted(c.value, c.utf8), c.shown) << c.what;
}

TEST(EscapeQuoted, CutPastTheBoundNeverInsideAnEscapeOrACharacter) {
  const std::string fits(kQuotedBound, '7');
  EXPECT_EQ(escape_quoted(fits, true), fits);
  EXPECT_EQ(escape_quoted(fits + "7", true), fits + "...");
  // 60,000 characters of a link: one short line.
  EXPECT_EQ(escape_quoted(std::string(60000, 'x'), true), std::string(kQuotedBound, 'x') + "...");
  // An escape that would pass the bound goes whole.
  const std::string almost(kQuotedBound - 2, '1');
  EXPECT_EQ(escape_quoted(almost + "\x1b", true), almost + "...");
  EXPECT_EQ(escape_quoted(almost + "\n", true), almost + "\\n");
  // So does a character of several bytes.
  const std::string nearly(kQuotedBound - 1, '1');
  EXPECT_EQ(escape_quoted(nearly + "ç", true), nearly + "...");
}

}  // namespace
}  // namespace velundra
