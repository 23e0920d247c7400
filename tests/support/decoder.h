// The tests' oracle for a report's steps: turns a combination number back
// into the five steps of its calculation by repeated division, apart from
// the search's counting, and appends their step texts to islemstr, the first
// step's first. The program itself never decodes: its reports carry their
// steps.
#pragma once

#include <cstdint>

namespace velundra {

inline constexpr int kIslemstrSize = 100;  // 99 characters and the terminator

// The operation text; empty at start.
extern char islemstr[kIslemstrSize];

// reml is 1 to 656,100; a to f are the six numbers as the search started
// from them. The steps go after what islemstr holds, which is nothing unless
// the caller left a text there.
void struret6(std::int32_t reml, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
              std::int32_t e, std::int32_t f);
void struret5(std::int32_t reml, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
              std::int32_t e);
void struret4(std::int32_t reml, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
void struret3(std::int32_t reml, std::int32_t a, std::int32_t b, std::int32_t c);
void struret2(std::int32_t reml, std::int32_t a, std::int32_t b);

}  // namespace velundra
