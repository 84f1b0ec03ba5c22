// The window's place and size on the desktop, kept in the settings and given back on the next run.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <SDL2/SDL.h>

#include <map>
#include <optional>
#include <string>

#include "host/settings_file.h"

namespace device {

// The place and size the settings keep: none unless all four numbers are there and make sense
// (a size of at least one pixel, nothing beyond a million pixels either way).
std::optional<SDL_Rect> KeptWindowPlace(const host::SettingsFile& settings);

// The place (the frame's outer corner) and size to give the window back: the kept ones when the
// window's title bar would be on one of the displays, its size fitted to that display.
std::optional<SDL_Rect> RestoredWindowPlace(const host::SettingsFile& settings);

// Moves and sizes an open window as the settings say (after fullscreen: the window manager gives
// back the place it knew, not the one kept).
void PlaceWindow(SDL_Window* window, const host::SettingsFile& settings);

// The settings that describe the window's place now; none while it is fullscreen, maximised or
// minimised (its own place is then not what it shows).
std::map<std::string, std::string> WindowPlace(SDL_Window* window);

}  // namespace device
