// The desktop back end (SDL2): the game in a window.
#pragma once

#include <memory>

#include "device/backend.h"

namespace device {

struct DesktopOptions {
  bool fullscreen = false;
  bool mute = false;
  bool hasMouse = true;  // false: run as if no mouse driver were installed
};

// Opens the window; nullptr (with a message on stderr) when no display can be opened.
std::unique_ptr<Backend> MakeDesktopBackend(const DesktopOptions& options);

}  // namespace device
