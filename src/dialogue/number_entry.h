// The entry of the puzzle: the target on row 4, five digits and the sixth
// number on rows 6 to 11, each typed or, for 0, drawn.
#pragma once

#include "shared/state.h"

namespace velundra {

// Fills run.usayi and run.sayi through console(), exchanges sayi[0] and
// sayi[5] so the large number comes first, and leaves the cursor on row 14.
// run.usayi is 0 at the start, so that the target is asked for.
void SayilariGir(SearchContext& run);

}  // namespace velundra
