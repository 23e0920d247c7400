// The straightforward search as a program of its own, a printf per report:
// the yardstick for whole-process times.
//
//   straightforward_port TARGET D1 D2 D3 D4 D5 SIXTH
//
// The numbers are taken as Velundra's command line takes them, the first
// digit and the sixth number exchanged before the search.
#include <cstdio>
#include <cstdlib>

#include "straightforward.h"

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: %s TARGET D1 D2 D3 D4 D5 SIXTH\n", argv[0]);
    return 2;
  }
  std::int32_t n[7];
  for (int k = 0; k < 7; ++k) n[k] = static_cast<std::int32_t>(std::atol(argv[k + 1]));
  const std::int32_t six[6] = {n[6], n[2], n[3], n[4], n[5], n[1]};
  const std::int32_t found = velundra::straightforward::search(
      six, n[0], [](const char* line) { std::printf("%s", line); });
  std::printf("Toplam %d tane bulundu.\n", found);
  return 0;
}
