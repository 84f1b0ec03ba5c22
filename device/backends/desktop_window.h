// The desktop back end's window and renderer, set up for the 640x400 screen.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <SDL2/SDL.h>

#include <span>

#include "device/backends/desktop.h"

namespace device {

// A resizable window with the options' title and icon, at the largest whole scale of the
// screen that fits comfortably on the desktop; nullptr when SDL cannot make one.
SDL_Window* OpenGameWindow(const DesktopOptions& options);

// The cheaper renderer for this machine: OpenGL unless the GL is only a software rasteriser
// (as under Xvfb), then SDL's own software renderer. SDL_RENDER_DRIVER, when set, decides.
// The screen is shown at whole multiples of its size, letterboxed, without smoothing.
SDL_Renderer* OpenGameRenderer(SDL_Window* window);

// Shows `part` of the composed frame (0x00RRGGBB, screen pixels) where the software renderer
// draws the window: written at the window's scale straight into the window's own surface, and
// only that part sent to the display (the renderer's present would stretch the whole screen
// again and send the whole window, at 2x most of a frame's cost); `whole` also blanks the
// letterbox. False when the window cannot be drawn so (another renderer, a surface of another
// format, a hidden window): present through the renderer then.
bool ShowInWindowSurface(SDL_Window* window, SDL_Renderer* renderer, std::span<const uint32_t> frame, const SDL_Rect& part, bool whole);

}  // namespace device
