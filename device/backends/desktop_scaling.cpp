// The fit of the screen to the window's output: whole factors, or a sharp fit where they fall
// short.
#include "device/backends/desktop_scaling.h"

#include <algorithm>
#include <cmath>

#include "device/screen.h"

namespace device {
namespace {

// What a window manager's frame takes around a window: borders and a title bar.
constexpr int frameWidth = 16, frameHeight = 64;

SDL_Rect Centred(int width, int height, int outputWidth, int outputHeight) {
  return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

}  // namespace

PictureFit FitPicture(int outputWidth, int outputHeight, bool integerScaling) {
  const int whole = std::min(outputWidth / screen::width, outputHeight / screen::height);
  // The largest 16:10 rectangle in the output: its full height, or its full width.
  int fitWidth = outputWidth, fitHeight = outputHeight;
  if (int64_t{outputWidth} * screen::height > int64_t{outputHeight} * screen::width) {
    fitWidth = int(int64_t{outputHeight} * screen::width / screen::height);
  } else {
    fitHeight = int(int64_t{outputWidth} * screen::height / screen::width);
  }
  // At 3/4 of the height or more a whole factor is large enough; its crisp squares beat a
  // larger picture.
  const bool wholeFills = whole >= 1 && 4 * whole * screen::height >= 3 * fitHeight &&
                          4 * whole * screen::width >= 3 * fitWidth;
  if (integerScaling || wholeFills) {
    const int factor = std::max(1, whole);
    return {PictureFit::Kind::whole, factor,
            Centred(factor * screen::width, factor * screen::height, outputWidth, outputHeight)};
  }
  // Never a smooth scale up: the next whole factor up is always larger than the rectangle.
  return {PictureFit::Kind::sharp, whole + 1,
          Centred(fitWidth, fitHeight, outputWidth, outputHeight)};
}

std::vector<SharpTap> SharpTaps(int outputSize, int factor, int screenSize) {
  std::vector<SharpTap> taps(std::size_t(std::max(outputSize, 0)));
  const int scaledSize = factor * screenSize;
  for (int i = 0; i < outputSize; ++i) {
    const double at =
        (i + 0.5) * scaledSize / outputSize - 0.5;  // in pixels of the screen at the factor
    const int before = std::clamp(int(std::floor(at)), 0, scaledSize - 1),
              after = std::min(before + 1, scaledSize - 1);
    SharpTap& tap = taps[std::size_t(i)];
    tap.first = before / factor;
    tap.second = after / factor;
    tap.weight =
        tap.first == tap.second || at < 0 ? 0 : int(std::lround((at - std::floor(at)) * 256));
    if (tap.weight == 256) tap = {tap.second, tap.second, 0};
  }
  return taps;
}

int FirstWindowFactor(int usableWidth, int usableHeight) {
  return std::max(1, std::min((usableWidth - frameWidth) / screen::width,
                              (usableHeight - frameHeight) / screen::height));
}

SDL_Point ScreenPixelAt(const SDL_Rect& place, double outputX, double outputY) {
  const auto at = [](double offset, int size, int pixels) {
    return std::clamp(int(std::floor(offset * pixels / size)), 0, pixels - 1);
  };
  return {at(outputX - place.x, place.w, screen::width),
          at(outputY - place.y, place.h, screen::height)};
}

SDL_FPoint OutputPointOf(const SDL_Rect& place, int x, int y) {
  return {float(place.x + (x + 0.5) * place.w / screen::width),
          float(place.y + (y + 0.5) * place.h / screen::height)};
}

}  // namespace device
