// The real program under a Turkish locale with a single-byte charset: its
// Turkish texts come out in that charset, reports as they are. (iconv loads
// the charset's conversion from the system's modules at run time: this is
// the run that shows the program finds them.)
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <string_view>
#include <vector>

#include "e2e/compiled_locale.h"
#include "e2e/pipe_runner.h"
#include "e2e/program_texts.h"

namespace velundra::e2e {
namespace {

// The first banner row, "Velundra programının işlem bölümü", in each charset.
constexpr std::string_view kTitleLatin5 = "Velundra program\xFDn\xFDn i\xFElem b\xF6l\xFCm\xFC";
constexpr std::string_view kTitleCp857 = "Velundra program\x8Dn\x8Dn i\x9Flem b\x94l\x81m\x81";

bool system_converts_to(const char* codeset) {
  const iconv_t cd = iconv_open(codeset, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;  // NOLINT(performance-no-int-to-ptr)
  iconv_close(cd);
  return true;
}

TEST(SingleByteCharsets, TurkishTextsInTheLocalesCharsetReportsAsTheyAre) {
  const struct {
    const char* charmap;
    std::string_view title;
  } cases[] = {{"ISO-8859-9", kTitleLatin5}, {"IBM857", kTitleCp857}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charmap);
    if (!system_converts_to(c.charmap)) GTEST_SKIP() << "this system's iconv lacks " << c.charmap;
    const CompiledLocale locale("tr_TR", c.charmap);
    if (!locale.made()) GTEST_SKIP() << "localedef cannot make tr_TR." << c.charmap;
    PipeRun run;
    for (const long v : kTypical) run.arguments.push_back(std::to_string(v));
    run.environment = locale.environment();
    const PipeResult result = run_without_terminal(run);
    ASSERT_TRUE(result.status && result.status->success()) << result.err;
    const std::vector<std::string> lines = split_lines(result.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.title);
    EXPECT_EQ(reports_in(lines), report_lines(kTypical));
  }
}

}  // namespace
}  // namespace velundra::e2e
