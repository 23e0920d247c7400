/*
 * Defines the shared variables and their reset.
 */
#include "shared/state.h"

namespace velundra {

std::int32_t usayi = 0;
std::int32_t sayi[6] = {0, 0, 0, 0, 0, 0};
std::int32_t l = 0;
std::int32_t l2 = 0;
char islemstr[kIslemstrSize] = {};

void reset_state() {
  usayi = 0;
  for (auto& v : sayi) v = 0;
  l = 0;
  l2 = 0;
  // The first byte is enough: the decoder takes a leading terminator as empty.
  islemstr[0] = '\0';
}

}  // namespace velundra
