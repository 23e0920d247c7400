/*
 * Builds the step in a local buffer, then copies its n characters and adds the terminator.
 */
#include "support/struret.h"

#include <cstddef>
#include <cstring>

namespace velundra {

void struret(char (&s)[kStepTextSize], std::int32_t a, std::int32_t b, char tip) {
  char whole[kStepTextRoom];
  const std::size_t n = write_step_text(whole, a, b, tip);
  std::memcpy(s, whole, n);
  s[n] = '\0';
}

}  // namespace velundra
