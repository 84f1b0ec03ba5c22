// The desktop back end (SDL2): the game in a window.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/backend.h"

namespace device {

struct DesktopOptions {
  bool fullscreen = false;
  bool mute = false;
  bool hasMouse = true;        // false: run as if no mouse driver were installed
  std::string title;           // the window's title, UTF-8
  std::string soundOffMark;    // after the title while the beep is off, UTF-8
  std::vector<uint32_t> icon;  // iconSize x iconSize pixels 0xAARRGGBB; empty: no icon
  int iconSize = 0;
  std::optional<bool> integerScaling;  // whole factors only, or not, from now on; none: as before
};

// Opens the window; nullptr (with a message on stderr) when no display can be opened.
std::unique_ptr<Backend> MakeDesktopBackend(const DesktopOptions& options);

}  // namespace device
