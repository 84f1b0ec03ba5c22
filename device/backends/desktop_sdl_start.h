// What every desktop window needs of SDL before it opens one: the library up, its start's hints,
// a real display, and SDL's objects as owned pointers.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace device {

// SDL itself, up for as long as its owner lives: declared first, so it goes down last.
struct SdlLibrary {
  bool up = SDL_Init(SDL_INIT_VIDEO) == 0;
  ~SdlLibrary() { SDL_Quit(); }
};

struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
template <class T>
using SdlPointer = std::unique_ptr<T, SdlDeleter>;

// The hints and environment that must be in place before SDL starts, for a window titled `title`.
void PrepareSdlStart(const std::string& title);

// Without a display SDL falls back to a window nobody sees; only a driver asked for by name
// (SDL_VIDEODRIVER) may be one of those. False, with SDL's error set, when there is no display.
bool OnADisplay();

}  // namespace device
