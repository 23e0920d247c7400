#include "solution_text/step_text.h"

#include <cstddef>

#include "shared/arith.h"
#include "shared/decimal.h"

namespace velundra {

namespace {

// Appends to a fixed buffer, never past its end; what does not fit is cut.
class BoundedText {
 public:
  explicit BoundedText(char (&s)[kStepTextSize]) : s_(s) {}
  ~BoundedText() { s_[n_] = '\0'; }
  BoundedText(const BoundedText&) = delete;
  BoundedText& operator=(const BoundedText&) = delete;

  void put(char c) {
    if (n_ + 1 < kStepTextSize) s_[n_++] = c;
  }
  void put_number(std::int32_t v) {
    // Read as unsigned 32 bits: the values of a calculation are never negative.
    char str[kStepTextSize];
    const std::size_t len = format_unsigned(str, sizeof str, static_cast<std::uint32_t>(v));
    for (std::size_t k = 0; k < len; ++k) put(str[k]);
  }

 private:
  char (&s_)[kStepTextSize];
  std::size_t n_ = 0;
};

}  // namespace

void struret(char (&s)[kStepTextSize], std::int32_t a, std::int32_t b, char tip) {
  if (tip == '-' && b > a) {
    const std::int32_t t = a;
    a = b;
    b = t;
  }
  const std::int32_t result = tip == '+' ? sum32(a, b) : tip == '-' ? sub32(a, b) : prod32(a, b);
  BoundedText text(s);
  text.put_number(a);
  text.put(tip);
  text.put_number(b);
  text.put('=');
  text.put_number(result);
  text.put(' ');
}

}  // namespace velundra
