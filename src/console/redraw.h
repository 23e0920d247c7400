// What a wait for a key or for input may notice besides them: the window
// took a new size, or the program is back from the background, and the
// screen must be drawn again. The console of a run hooks its repaint here;
// a plain function and its context, so that the path costs nothing where
// no wait ever notices anything.
#pragma once

namespace velundra {

struct RedrawHook {
  void (*draw)(void* context) = nullptr;
  void* context = nullptr;
  void operator()() const {
    if (draw != nullptr) draw(context);
  }
};

}  // namespace velundra
