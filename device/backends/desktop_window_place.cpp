// Restoring and recording the window's position and size.
#include "device/backends/desktop_window_place.h"

#include <algorithm>
#include <optional>

#include "device/screen.h"

namespace device {
namespace {

// The usable bounds of the display that holds the point; none when no display does (a screen
// that was unplugged since).
std::optional<SDL_Rect> DisplayHolding(int x, int y) {
  const SDL_Point point{x, y};
  for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(display, &bounds) == 0 && SDL_PointInRect(&point, &bounds)) return bounds;
  }
  return std::nullopt;
}

}  // namespace

void PlaceWindow(SDL_Window* window, const SettingsFile& settings) {
  const std::optional<int> x = settings.GetNumber("window-x"), y = settings.GetNumber("window-y");
  const std::optional<int> width = settings.GetNumber("window-width"), height = settings.GetNumber("window-height");
  if (!x || !y || !width || !height) return;
  // The window's top middle, where its title bar is to be grabbed, must be on a display.
  const std::optional<SDL_Rect> display = DisplayHolding(*x + *width / 2, *y);
  if (!display) return;
  SDL_SetWindowSize(window, std::clamp(*width, screen::width, std::max(screen::width, display->w)),
                    std::clamp(*height, screen::height, std::max(screen::height, display->h)));
  SDL_SetWindowPosition(window, *x, *y);
}

std::map<std::string, std::string> WindowPlace(SDL_Window* window) {
  const Uint32 flags = SDL_GetWindowFlags(window);
  if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) return {};
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &width, &height);
  return {{"window-x", std::to_string(x)},
          {"window-y", std::to_string(y)},
          {"window-width", std::to_string(width)},
          {"window-height", std::to_string(height)}};
}

}  // namespace device
