// The program the end-to-end tests start: this build's own, or the Windows
// build's under wine. The support sources are built once; only the small
// program_under_test.cc is built for each, with the paths it names.
#pragma once

namespace velundra::e2e {

struct ProgramUnderTest {
  const char* binary;
  const char* wine;        // what starts it, for the Windows program; else null
  const char* wineprefix;  // the wine prefix its own tests made; else null
};

const ProgramUnderTest& program_under_test();

}  // namespace velundra::e2e
