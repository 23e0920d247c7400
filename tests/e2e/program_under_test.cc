/*
 * Hands out one compile-time constant that names the binary to start; the wine paths are null
 * unless VELUNDRA_WINE is defined.
 */
#include "e2e/program_under_test.h"

#ifndef VELUNDRA_BINARY
#error "VELUNDRA_BINARY is set by the build"
#endif

namespace velundra::e2e {

const ProgramUnderTest& program_under_test() {
#ifdef VELUNDRA_WINE
  static constexpr ProgramUnderTest kProgram{VELUNDRA_BINARY, VELUNDRA_WINE, VELUNDRA_WINEPREFIX};
#else
  static constexpr ProgramUnderTest kProgram{VELUNDRA_BINARY, nullptr, nullptr};
#endif
  return kProgram;
}

}  // namespace velundra::e2e
