#include "solution_text/step_text.h"

#include <cstddef>

namespace velundra {

char* put_wide_step_text(char* out, std::uint32_t a, std::uint32_t b, std::uint32_t result,
                         char tip) {
  char* p = put_decimal(out, a);
  *p++ = tip;
  p = put_decimal(p, b);
  *p++ = '=';
  p = put_decimal(p, result);
  *p++ = ' ';
  // Only operands far outside the puzzle's ranges make a longer text.
  return p - out < static_cast<std::ptrdiff_t>(kStepTextMax) ? p : out + kStepTextMax;
}

}  // namespace velundra
