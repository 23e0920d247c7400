// The entry of the puzzle: the target on row 4, five digits and the sixth
// number on rows 6 to 11, each typed or, for 0, drawn.
#pragma once

namespace velundra {

// Fills usayi and sayi through console(), exchanges sayi[0] and sayi[5] so
// the large number comes first, and leaves the cursor on row 14.
void SayilariGir();

}  // namespace velundra
