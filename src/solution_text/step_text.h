// One step of a calculation written out: "75+7=82 ".
#pragma once

#include <cstddef>
#include <cstdint>

namespace velundra {

inline constexpr int kStepTextSize = 20;  // the longest step, 18 characters, and the terminator

// Writes the step "a tip b = result" and one blank into s, replacing what s
// held. For a difference the larger operand comes first. tip is '+', '-' or '*'.
void struret(char (&s)[kStepTextSize], std::int32_t a, std::int32_t b, char tip);

// The same, giving the length of the text written.
std::size_t write_step_text(char (&s)[kStepTextSize], std::int32_t a, std::int32_t b, char tip);

}  // namespace velundra
