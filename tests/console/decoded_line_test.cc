// The entry's line editing over keys as a POSIX terminal sends them,
// decoded by the program's own key decoder: sequences, a lone ESC, bytes
// that are no character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/line_editor.h"
#include "console/typed_line.h"
#include "support/param_name.h"

namespace velundra {
namespace {

using testing::Keystroke;
using testing::kRub;
using testing::LineCase;
using testing::lines_of;
using testing::TypedKeys;

// Everything typed is already there, so a lone ESC has waited long enough.
std::vector<Keystroke> decoded_keys(const std::string& typed, bool utf8) {
  std::vector<Keystroke> keys;
  std::size_t pos = 0;
  while (pos < typed.size()) {
    const auto* b = reinterpret_cast<const unsigned char*>(typed.data()) + pos;
    const DecodedKey k = decode_key(b, typed.size() - pos, kEscWaitMs, utf8);
    keys.push_back({k.codes[0], typed.substr(pos, k.consumed)});
    pos += k.consumed;
  }
  return keys;
}

const LineCase kLines[] = {{"cursor keys are ignored whole",
                            "4\x1b[D\x1b[A\x1bOH"
                            "3\r",
                            {"43\n", "<end>"},
                            "43\n"},
                           {"function keys and Alt forms are ignored",
                            "\x1b[15~\x1bx\x1b"
                            "9"
                            "5\r",
                            {"5\n", "<end>"},
                            "5\n"},
                           {"a lone ESC is ignored", "6\x1b", {"<end>"}, "6"},
                           {"a byte that is no UTF-8 character is ignored",
                            "5\xa0\xc5"
                            "x\x7f\x7f"
                            "3\r",
                            {"3\n", "<end>"},
                            "5x" + kRub + kRub + "3\n"},
                           {"an overlong form is no character",
                            "\xe0\x82\xa7\xc0\xaf"
                            "5\r",
                            {"5\n", "<end>"},
                            "5\n"}};

class DecodedLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(DecodedLineTest, LinesAndEcho) {
  testing::expect_lines_and_echo(GetParam(), decoded_keys(GetParam().typed, GetParam().utf8));
}

INSTANTIATE_TEST_SUITE_P(Table, DecodedLineTest, ::testing::ValuesIn(kLines), testing::ParamName());

}  // namespace
}  // namespace velundra
