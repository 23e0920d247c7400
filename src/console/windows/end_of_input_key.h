// Ctrl-Z ends the typed input only together with the Enter after it, as in
// the Windows console's own line mode. Pure, so it is tested everywhere.
#pragma once

#include "shared/pc_keys.h"

namespace velundra {

class EndOfInputKey {
 public:
  static constexpr int kCtrlZ = kKeyCtrlZ;
  static constexpr int kHeld = -1;  // a Ctrl-Z waiting for the next key

  // What the entry's line editing gets for the next key's code: kCtrlZ for
  // Ctrl-Z and Enter, kHeld for a Ctrl-Z itself, any other code as it is. A
  // Ctrl-Z followed by another key is dropped.
  int take(int code) {
    if (code == kCtrlZ) {
      held_ = true;
      return kHeld;
    }
    const bool ends = held_ && code == kKeyEnter;
    held_ = false;
    return ends ? kCtrlZ : code;
  }

 private:
  bool held_ = false;
};

}  // namespace velundra
