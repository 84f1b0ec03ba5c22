// The desktop back end's window and renderer, set up for the 640x400 screen.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <SDL2/SDL.h>

#include <optional>
#include <span>
#include <vector>

#include "device/backends/desktop.h"
#include "device/backends/desktop_scaling.h"
#include "device/screen.h"

namespace device {

// A resizable window with the options' title and icon, at the given place and size (the frame's
// outer corner, as the window manager places a new window) or else centred at the largest whole
// scale of the screen that fits the desktop's usable area; nullptr when SDL cannot make one.
// Opened where it belongs rather than moved there: on X, SDL waits up to 0.1 s after a move or a
// resize for the window manager's answer, which never comes when nothing changes.
SDL_Window* OpenGameWindow(const DesktopOptions& options, const std::optional<SDL_Rect>& place);

// The cheaper renderer for this machine: OpenGL unless the GL is only a software rasteriser
// (as under Xvfb), then SDL's own software renderer. SDL_RENDER_DRIVER, when set, decides.
SDL_Renderer* OpenGameRenderer(SDL_Window* window);

// The screen in the window, as large as the renderer's output (real pixels) fits it: at a whole
// factor, or a sharp fit (the screen at the next whole factor up, nearest-neighbour, scaled down
// smoothly). With the software renderer the changed part is written straight into the window's
// own surface and only that part sent to the display (the renderer's present would stretch the
// whole screen again and send the whole window, at 2x most of a frame's cost); other renderers
// draw a sharp fit into a texture at the factor, which they scale down.
class WindowPicture {
 public:
  // `integerScaling`: whole factors only.
  WindowPicture(SDL_Window* window, SDL_Renderer* renderer, bool integerScaling);
  WindowPicture(const WindowPicture&) = delete;
  WindowPicture& operator=(const WindowPicture&) = delete;
  ~WindowPicture();

  // False when SDL could not make the texture a renderer other than the software one needs.
  bool Ready() const { return drawsItself || screenTexture != nullptr; }
  // The fit for the output's size now: after a resize, fullscreen, a maximised window.
  void Refit();
  // The renderer lost its textures (a lost device) or their contents (render targets reset).
  void Remake();
  // The frame the screen is composed into (0x00RRGGBB, screen pixels, row by row): where the
  // software renderer's window is the screen at 1x, the window's own surface, which Show then
  // sends as it is (the megabyte is not held twice); else a frame of the picture's own. `kept`:
  // it is the frame handed out last and holds what was composed into it (false after the
  // window's surface was made anew for a new size, or the frame moved between the two).
  struct Frame {
    std::span<uint32_t, screen::width * screen::height> pixels;
    bool kept;
  };
  Frame ComposingFrame();
  // Shows `part` of the composed frame (0x00RRGGBB, screen pixels); `whole` shows all of it
  // and blanks the bands around it.
  void Show(std::span<const uint32_t> frame, const SDL_Rect& part, bool whole);

  // The screen pixel under a point of the window (window units), clamped to the screen.
  SDL_Point ScreenPixelAt(int windowX, int windowY) const;
  // The point of the window (window units) in the middle of a screen pixel.
  SDL_Point WindowPointOf(int x, int y) const;

 private:
  bool MakeScaledTexture();
  uint32_t* SurfaceFrame() const;

  SDL_Window* window;
  SDL_Renderer* renderer;
  bool integerScaling;
  bool drawsItself = false;  // the software renderer: the picture goes into the window's surface
  PictureFit fit;
  std::vector<SharpTap> columns, rows;                // a sharp fit's smooth scale down
  double outputPerWindowX = 1, outputPerWindowY = 1;  // output pixels per window unit (HiDPI: 2)
  SDL_Texture* screenTexture = nullptr;               // the screen at 1x
  SDL_Texture* scaledTexture = nullptr;               // a sharp fit's screen at its whole factor
  std::vector<uint32_t> ownFrame;       // the frame where the window's surface cannot be it
  const uint32_t* lastFrame = nullptr;  // the frame ComposingFrame handed out last
  SDL_Point outputSize{0, 0};           // the renderer's output when last refitted
  bool resized = false;                 // the output's size changed since ComposingFrame
  bool screenCurrent = false;           // the screen's texture holds the frame as last shown
  bool scaledCurrent = false;           // and so does the scaled one
};

}  // namespace device
