#include "console/ecma48_output.h"

#include "shared/line.h"

namespace velundra {

void Ecma48Output::clear() { out_.append("\x1b[2J\x1b[H"); }

void Ecma48Output::move(int row, int column) {
  Line<24> cup;
  cup << "\x1b[" << row << ";" << column << "H";
  out_.append(cup.view());
}

void Ecma48Output::erase_to_end() { out_.append("\x1b[K"); }

}  // namespace velundra
