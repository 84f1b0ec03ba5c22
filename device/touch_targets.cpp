// The buttons a touch may nearly hit, and the point a touch is taken at.
#include "device/touch_targets.h"

#include <utility>

namespace device {
namespace {

std::vector<ScreenRect> current;

// How far (x, y) lies outside `button` along the nearer axis: 0 on it.
int Distance(const ScreenRect& button, int x, int y) {
  const int dx = x < button.x                   ? button.x - x
                 : x >= button.x + button.width ? x - (button.x + button.width - 1)
                                                : 0;
  const int dy = y < button.y                    ? button.y - y
                 : y >= button.y + button.height ? y - (button.y + button.height - 1)
                                                 : 0;
  return dx > dy ? dx : dy;
}

}  // namespace

TouchTargets::TouchTargets(std::vector<ScreenRect> buttons) : before(std::move(current)) {
  current = std::move(buttons);
}

TouchTargets::~TouchTargets() {
  if (named) current = std::move(before);
}

TouchTargets::TouchTargets(TouchTargets&& other) noexcept : before(std::move(other.before)) {
  other.named = false;
}

ScreenPoint TouchPoint(int x, int y) {
  const ScreenRect* near = nullptr;
  for (const ScreenRect& button : current) {
    const int distance = Distance(button, x, y);
    if (distance == 0) return {x, y};
    if (distance > touchReach) continue;
    if (near != nullptr) return {x, y};
    near = &button;
  }
  if (near == nullptr) return {x, y};
  return {near->x + near->width / 2, near->y + near->height / 2};
}

}  // namespace device
