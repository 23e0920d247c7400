#include "search/block_filter.h"

#include <cstddef>

#include "shared/arith.h"
#include "shared/pairs.h"

namespace velundra {

namespace {

constexpr std::size_t kLanes = 20;  // 18 lists rounded up to whole vectors of 4

// The 18 lists of three, one array per position, so that each position can be
// read as whole vectors.
struct Triples {
  alignas(16) std::uint32_t a[kLanes];
  alignas(16) std::uint32_t b[kLanes];
  alignas(16) std::uint32_t c[kLanes];
};

void expand(const std::int32_t (&v)[4], Triples& t) {
  std::size_t k = 0;
  for (const PositionPair pair : kPairs<4>) {
    std::int32_t rest[3] = {};
    for (int o = 0; o < 3; ++o, ++k) {
      next_list(v, pair, apply_op(o, v[pair.i], v[pair.j]), rest);
      t.a[k] = static_cast<std::uint32_t>(rest[0]);
      t.b[k] = static_cast<std::uint32_t>(rest[1]);
      t.c[k] = static_cast<std::uint32_t>(rest[2]);
    }
  }
  for (; k < kLanes; ++k) t.a[k] = t.b[k] = t.c[k] = 0;
}

// The last two steps for every lane, written once for scalars and vectors:
// whether any of x + y, |x - y|, x * y equals the target. |x - y| equals t
// exactly when x - y is t or -t (in 32-bit arithmetic).
template <typename U, typename Flag>
inline Flag last_step_hits(U x, U y, U t, U neg_t) {
  const U d = x - y;
  return (x + y == t) | (d == t) | (d == neg_t) | (x * y == t);
}

template <typename U, typename Flag, typename AbsDiff>
inline Flag triple_hits(U a, U b, U c, U t, U neg_t, AbsDiff absdiff) {
  Flag f = last_step_hits<U, Flag>(a + b, c, t, neg_t);
  f |= last_step_hits<U, Flag>(absdiff(a, b), c, t, neg_t);
  f |= last_step_hits<U, Flag>(a * b, c, t, neg_t);
  f |= last_step_hits<U, Flag>(a + c, b, t, neg_t);
  f |= last_step_hits<U, Flag>(absdiff(a, c), b, t, neg_t);
  f |= last_step_hits<U, Flag>(a * c, b, t, neg_t);
  f |= last_step_hits<U, Flag>(b + c, a, t, neg_t);
  f |= last_step_hits<U, Flag>(absdiff(b, c), a, t, neg_t);
  f |= last_step_hits<U, Flag>(b * c, a, t, neg_t);
  return f;
}

}  // namespace

std::uint32_t level3_hits_scalar(const std::int32_t (&v)[4], std::int32_t target) {
  Triples t;
  expand(v, t);
  const auto ut = static_cast<std::uint32_t>(target);
  const auto absdiff = [](std::uint32_t x, std::uint32_t y) {
    return static_cast<std::uint32_t>(
        absdiff32(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)));
  };
  std::uint32_t mask = 0;
  for (int k = 0; k < kTriples; ++k)
    if (triple_hits<std::uint32_t, bool>(t.a[k], t.b[k], t.c[k], ut, 0u - ut, absdiff))
      mask |= 1u << k;
  return mask;
}

#if defined(__GNUC__) || defined(__clang__)

namespace {
// Four 32-bit lanes: SSE2 on x86-64, NEON on ARM, plain code elsewhere.
using u32x4 [[gnu::vector_size(16)]] = std::uint32_t;
using i32x4 [[gnu::vector_size(16)]] = std::int32_t;
}  // namespace

std::uint32_t level3_hits(const std::int32_t (&v)[4], std::int32_t target) {
  Triples t;
  expand(v, t);
  const auto ut = static_cast<std::uint32_t>(target);
  const u32x4 tv = {ut, ut, ut, ut};
  const u32x4 neg_tv = 0u - tv;
  const auto absdiff = [](u32x4 x, u32x4 y) {
    const u32x4 d = x - y;
    const auto sign = reinterpret_cast<u32x4>(reinterpret_cast<i32x4>(d) >> 31);
    return (d ^ sign) - sign;
  };
  alignas(16) std::int32_t flags[kLanes];
  i32x4 any = {0, 0, 0, 0};
  for (std::size_t w = 0; w < kLanes; w += 4) {
    u32x4 a, b, c;
    __builtin_memcpy(&a, t.a + w, sizeof a);
    __builtin_memcpy(&b, t.b + w, sizeof b);
    __builtin_memcpy(&c, t.c + w, sizeof c);
    const i32x4 f = triple_hits<u32x4, i32x4>(a, b, c, tv, neg_tv, absdiff);
    __builtin_memcpy(flags + w, &f, sizeof f);
    any |= f;
  }
  if ((any[0] | any[1] | any[2] | any[3]) == 0) return 0;
  std::uint32_t mask = 0;
  for (int k = 0; k < kTriples; ++k)
    if (flags[k] != 0) mask |= 1u << k;
  return mask;
}

#else

std::uint32_t level3_hits(const std::int32_t (&v)[4], std::int32_t target) {
  return level3_hits_scalar(v, target);
}

#endif

}  // namespace velundra
