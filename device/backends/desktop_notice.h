// A short notice over the presented screen: what one of the window's own keys (F9, F10, F11) did.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/screen.h"

namespace device {

// Drawn onto the composed frame just before it is shown, never into the machine's planes: shots,
// text dumps and F10's pictures stay the game's own. Lines of the game's glyphs, white, centred on
// a darkened band across the lower part of the screen, for two seconds of the back end's clock.
class ScreenNotice {
 public:
  static constexpr int64_t shownMicros = 2'000'000;
  static constexpr int widestLine = screen::textColumns - 2;  // in cells

  // Shows `lines` (CP932) from `now`, in place of the notice shown. Blanks around a line are
  // dropped and so is a line left empty; a line wider than widestLine keeps its end (a file's
  // name) after "...". Nothing is shown when no line is left.
  void Show(const std::vector<std::string>& lines, int64_t now);
  // Ends the notice once its time is over; true when that ended it.
  bool Expire(int64_t now);
  bool Shown() const { return !shown.empty(); }
  // When it ends; none while none is shown.
  std::optional<int64_t> End() const;
  // The screen pixels it covers; empty while none is shown.
  ScreenRect Area() const;
  // Draws it over a composed frame (0x00RRGGBB).
  void DrawOnto(std::span<uint32_t, screen::width * screen::height> frame) const;

 private:
  std::vector<std::string> shown;
  int64_t end = 0;
};

}  // namespace device
