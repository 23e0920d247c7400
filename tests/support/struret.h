// The step text as a terminated string of its own, for the tests that read
// a step back whole.
#pragma once

#include <cstddef>
#include <cstdint>

#include "solution_text/step_text.h"

namespace velundra {

// The longest step and the terminator.
inline constexpr std::size_t kStepTextSize = kStepTextMax + 1;

// Writes the step "a tip b=result " into s, replacing what s held, as
// put_step_text forms it.
void struret(char (&s)[kStepTextSize], std::int32_t a, std::int32_t b, char tip);

}  // namespace velundra
