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
    if (SDL_GetDisplayUsableBounds(display, &bounds) == 0 && SDL_PointInRect(&point, &bounds))
      return bounds;
  }
  return std::nullopt;
}

// The size of the window manager's frame above and left of the window, as SDL knows it now: 0
// before the window manager has said (SDL then moves the window by its frame's corner).
SDL_Point FrameCorner(SDL_Window* window) {
  int top = 0, left = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) != 0) return {0, 0};
  return {left, top};
}

}  // namespace

std::optional<SDL_Rect> KeptWindowPlace(const host::SettingsFile& settings) {
  constexpr int farthest = 1'000'000;  // larger than any desktop, and safe to add up
  const std::optional<int> x = settings.GetNumber("window-x"), y = settings.GetNumber("window-y");
  const std::optional<int> width = settings.GetNumber("window-width"),
                           height = settings.GetNumber("window-height");
  if (!x || !y || !width || !height) return std::nullopt;
  const auto within = [](int value, int least) { return value >= least && value <= farthest; };
  if (!within(*x, -farthest) || !within(*y, -farthest) || !within(*width, 1) || !within(*height, 1))
    return std::nullopt;
  return SDL_Rect{*x, *y, *width, *height};
}

std::optional<SDL_Rect> RestoredWindowPlace(const host::SettingsFile& settings) {
  const std::optional<SDL_Rect> kept = KeptWindowPlace(settings);
  if (!kept) return std::nullopt;
  // The window's top middle, where its title bar is to be grabbed, must be on a display.
  const std::optional<SDL_Rect> display = DisplayHolding(kept->x + kept->w / 2, kept->y);
  if (!display) return std::nullopt;
  return SDL_Rect{kept->x, kept->y,
                  std::clamp(kept->w, screen::width, std::max(screen::width, display->w)),
                  std::clamp(kept->h, screen::height, std::max(screen::height, display->h))};
}

// The place kept is the frame's outer corner: SDL takes a position as the window's own corner
// and moves the frame by what it knows of the frame, so with the frame's size added back the
// window lands where it was, whether SDL knows that size yet or not.
void PlaceWindow(SDL_Window* window, const host::SettingsFile& settings) {
  const std::optional<SDL_Rect> place = RestoredWindowPlace(settings);
  if (!place) return;
  SDL_SetWindowSize(window, place->w, place->h);
  const SDL_Point frame = FrameCorner(window);
  SDL_SetWindowPosition(window, place->x + frame.x, place->y + frame.y);
}

std::map<std::string, std::string> WindowPlace(SDL_Window* window) {
  const Uint32 flags = SDL_GetWindowFlags(window);
  if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0)
    return {};
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &width, &height);
  const SDL_Point frame = FrameCorner(window);
  return {{"window-x", std::to_string(x - frame.x)},
          {"window-y", std::to_string(y - frame.y)},
          {"window-width", std::to_string(width)},
          {"window-height", std::to_string(height)}};
}

}  // namespace device
