// What the search does for a calculation that reached the target.
#pragma once

namespace velundra {

// Prints the line of combination number l (its last step is the operation
// o: 0 sum, 1 difference, 2 product), clicks and waits for a key. ESC prints
// the running total and ends the program.
void report(int o);

}  // namespace velundra
