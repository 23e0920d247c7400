// The real program under a Turkish locale with a single-byte charset: its
// Turkish texts come out in that charset, reports as they are. (iconv loads
// the charset's conversion from the system's modules at run time: this is
// the run that shows the program finds them.)
#include <gtest/gtest.h>
#include <iconv.h>
#include <stdlib.h>  // mkdtemp

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/child_setup.h"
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

// A Turkish locale in the charset, compiled into a directory of its own, in
// the program's byte order, and removed afterwards.
class TurkishLocale {
 public:
  explicit TurkishLocale(const std::string& charmap) : name_("tr_TR." + charmap) {
    std::string templ =
        (std::filesystem::temp_directory_path() / "velundra-e2e-locale-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) return;
    dir_ = templ;
    const std::string command = std::string("localedef ") + program_locale_byte_order() +
                                " -i tr_TR -f " + charmap + " '" + dir_ + "/" + name_ +
                                "' >/dev/null 2>&1";
    made_ = std::system(command.c_str()) == 0;
  }
  ~TurkishLocale() {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  TurkishLocale(const TurkishLocale&) = delete;
  TurkishLocale& operator=(const TurkishLocale&) = delete;

  bool made() const { return made_; }
  std::vector<std::string> environment() const {
    return {"LOCPATH=" + dir_, "LC_ALL=" + name_, "LANG=" + name_};
  }

 private:
  std::string name_;
  std::string dir_;
  bool made_ = false;
};

TEST(SingleByteCharsets, TurkishTextsInTheLocalesCharsetReportsAsTheyAre) {
  const struct {
    const char* charmap;
    std::string_view title;
  } cases[] = {{"ISO-8859-9", kTitleLatin5}, {"IBM857", kTitleCp857}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charmap);
    if (!system_converts_to(c.charmap)) GTEST_SKIP() << "this system's iconv lacks " << c.charmap;
    const TurkishLocale locale(c.charmap);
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
