// Where a finger lands: the buttons of the screen that is up, as the screen kit names them, and
// the point a touch is taken at. A finger is broader than the mouse's point, so a touch that
// misses every button by a few pixels but comes that near to exactly one is taken at that
// button's middle. The mouse keeps its exact point.
#pragma once

#include <vector>

#include "device/screen.h"

namespace device {

// How far off a button a touch may land and still be taken as that button, in screen pixels.
inline constexpr int touchReach = 6;

// The buttons of a screen, in screen pixels, for as long as this lives; the buttons named before
// come back when it ends (a dialog over a screen).
class TouchTargets {
 public:
  explicit TouchTargets(std::vector<ScreenRect> buttons);
  ~TouchTargets();
  TouchTargets(TouchTargets&& other) noexcept;
  TouchTargets(const TouchTargets&) = delete;
  TouchTargets& operator=(const TouchTargets&) = delete;
  TouchTargets& operator=(TouchTargets&&) = delete;

 private:
  std::vector<ScreenRect> before;
  bool named = true;  // false once moved from
};

struct ScreenPoint {
  int x, y;
};

// The point a touch at (x, y) is taken at: (x, y) itself on a button, or near none or several;
// else the middle of the one button within touchReach.
ScreenPoint TouchPoint(int x, int y);

}  // namespace device
