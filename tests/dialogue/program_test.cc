/*
 * Drives run_program from banner to total on a scripted console, comparing the printed text and
 * the counters left in SearchContext. Each test types its answers beforehand, since the search
 * starts only after the entry is over. A normal run returns 0, while ESC leaves through an
 * ExitCalled exception that the test has to catch.
 */
#include "dialogue/program.h"

#include <gtest/gtest.h>

#include <string>

#include "entry_texts.h"
#include "script_console.h"
#include "shared/state.h"

namespace velundra {
namespace {

using testing::ExitCalled;
using testing::ScriptScope;

const std::string kBanner =
    "<clr>"
    "Velundra programının işlem bölümü\n"
    "Velundra geliştiricileri tarafından yazıldı  ! B E T A !\n"
    "Yalnız   5  a ş a m a d a   ulaşılabilecekse sayıya ulaşıyor.\n";

int count(const std::string& s, const std::string& what) {
  int n = 0;
  for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

TEST(Program, BannerEntrySearchAndTotal) {
  ScriptScope scope;
  SearchContext run;
  scope->type("523\n3 7 2 9 4\n75\n");
  EXPECT_EQ(run_program(run), 0);
  const std::string& out = scope->out;
  const std::string head = kBanner + testing::typed_entry() + "<entry over>" +
                           "komb.:988, (+)islem: 75+7=82 82*2=164 164+9=173 173*3=519 519+4=523 \n";
  EXPECT_EQ(out.substr(0, head.size()), head);
  const std::string tail = "\n<tik>Toplam 188 tane bulundu.\n";
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  EXPECT_EQ(count(out, "komb.:"), 188);
  // One key is awaited per report, so the key waits, l2 and the printed total agree on 188.
  EXPECT_EQ(scope->key_waits, 188);
  EXPECT_EQ(run.l, 656101);
  EXPECT_EQ(run.l2, 188);
}

TEST(Program, NoSolutionEndsWithTotalZero) {
  ScriptScope scope;
  SearchContext run;
  // Five ones and 25 reach at most 125.
  scope->type("999 1 1 1 1 1 25");
  EXPECT_EQ(run_program(run), 0);
  // The whole output is compared: with nothing found, the total follows the entry directly,
  // without the line break and click that precede it after reports.
  EXPECT_EQ(scope->out,
            kBanner + testing::typed_entry() + "<entry over>" + "Toplam 0 tane bulundu.\n");
  EXPECT_EQ(scope->key_waits, 0);
}

TEST(Program, SeedsFromTheClockBeforeDrawing) {
  // 0x50001 is 5 * 65536 + 1, so both clock values must seed the generator with 1 and draw the
  // same target.
  for (const unsigned seconds : {1u, 0x50001u}) {  // the same low 16 bits
    ScriptScope scope;
    SearchContext run;
    scope->seconds = seconds;
    scope->type("0 3 7 1 9 2 75");
    EXPECT_EQ(run_program(run), 0);
    EXPECT_EQ(run.usayi, 109);  // 346 * 900 / 32768 + 100 for seed 1
  }
}

TEST(Program, EscAtTheThirdReportEndsWithItsOwnTotal) {
  ScriptScope scope;
  SearchContext run;
  scope->type("523 3 7 2 9 4 75");
  // The space and the 0 answer the first two reports; 27 is ESC and meets the third.
  scope->keys = {' ', 0, 27};  // the 0 a cursor key gives first also goes on
  try {
    run_program(run);
    FAIL() << "ESC did not end the program";
  } catch (const ExitCalled& e) {
    EXPECT_EQ(e.status, 0);
  }
  EXPECT_EQ(count(scope->out, "komb.:"), 3);
  const std::string tail = "\n<tik>ESC, Toplam 3 tane bulundu.\n";
  EXPECT_EQ(scope->out.substr(scope->out.size() - tail.size()), tail);
  EXPECT_EQ(scope->out.find("\nToplam"), std::string::npos);
}

}  // namespace
}  // namespace velundra
