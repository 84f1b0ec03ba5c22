// How large the 640x400 screen is shown in the window: the fit to the renderer's output size,
// the first window's size, and window points to screen pixels and back.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <SDL2/SDL_rect.h>

#include <vector>

namespace device {

// Where the screen goes in the output (real pixels, so HiDPI outputs count at their density).
struct PictureFit {
  enum class Kind {
    whole,  // the screen at `factor`, each pixel a factor x factor square
    sharp,  // the screen at `factor` (nearest-neighbour), then scaled down smoothly into `place`
  };
  Kind kind = Kind::whole;
  int factor = 1;
  SDL_Rect place{};  // in output pixels; larger than the output when even 1x does not fit
  friend bool operator==(const PictureFit& a, const PictureFit& b) {
    return a.kind == b.kind && a.factor == b.factor && a.place.x == b.place.x &&
           a.place.y == b.place.y && a.place.w == b.place.w && a.place.h == b.place.h;
  }
};

// The largest whole factor when it fills at least 3/4 of the largest 16:10 rectangle that fits,
// else a sharp fit into that rectangle from the next whole factor up; centred. With
// `integerScaling`, whole factors only (at least 1x, centred, cut off by a smaller output).
PictureFit FitPicture(int outputWidth, int outputHeight, bool integerScaling);

// A sharp fit's smooth scale down along one axis, for each output pixel: the two screen pixels
// its bilinear sample (at the pixel's middle, of the screen drawn at the fit's factor) reads, and
// the second one's weight out of 256 (0 when both are one pixel).
struct SharpTap {
  int first = 0, second = 0, weight = 0;
};
std::vector<SharpTap> SharpTaps(int outputSize, int factor, int screenSize);

// The largest whole factor at which the window, with room for a window manager's frame around
// it, fits the desktop's usable area (window units); at least 1.
int FirstWindowFactor(int usableWidth, int usableHeight);

// The screen pixel under an output point, clamped to the screen (a pointer in the bands around
// the picture is at its nearest edge).
SDL_Point ScreenPixelAt(const SDL_Rect& place, double outputX, double outputY);

// The output point in the middle of a screen pixel.
SDL_FPoint OutputPointOf(const SDL_Rect& place, int x, int y);

}  // namespace device
