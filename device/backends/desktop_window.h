// The desktop back end's window and renderer, set up for the 640x400 screen.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <SDL2/SDL.h>

#include "device/backends/desktop.h"

namespace device {

// A resizable window with the options' title and icon, at the largest whole scale of the
// screen that fits comfortably on the desktop; nullptr when SDL cannot make one.
SDL_Window* OpenGameWindow(const DesktopOptions& options);

// The cheaper renderer for this machine: OpenGL unless the GL is only a software rasteriser
// (as under Xvfb), then SDL's own software renderer. SDL_RENDER_DRIVER, when set, decides.
// The screen is shown at whole multiples of its size, letterboxed, without smoothing.
SDL_Renderer* OpenGameRenderer(SDL_Window* window);

}  // namespace device
