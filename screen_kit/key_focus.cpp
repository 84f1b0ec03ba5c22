// KeyFocus: the highlight, its moves among a screen's frames and the keys that choose.
#include "screen_kit/key_focus.h"

#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "device/keyboard.h"
#include "screen_kit/frames.h"
#include "screen_kit/screen_steps.h"

namespace {

FrameRectangle RectangleOf(const FocusFrame& frame) {
  return FrameOf(frame.row, frame.column, frame.rows, frame.columns);
}

// A frame's centre in pixels, doubled to stay whole.
struct Centre {
  int x, y;
};

Centre CentreOf(const FocusFrame& frame) {
  const FrameRectangle r = RectangleOf(frame);
  return {r.x0 + r.x1, r.y0 + r.y1};
}

bool Touch(const FrameRectangle& a, const FrameRectangle& b) {
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

// The frame nearest `from` in direction (dx, dy), one of the four unit steps; `from` if none.
int NearestToward(const std::vector<FocusFrame>& frames, int from, int dx, int dy) {
  const Centre start = CentreOf(frames[from]);
  int best = from, bestScore = std::numeric_limits<int>::max();
  for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
    const Centre c = CentreOf(frames[i]);
    const int ahead = (c.x - start.x) * dx + (c.y - start.y) * dy;
    const int aside = std::abs((c.x - start.x) * dy) + std::abs((c.y - start.y) * dx);
    if (ahead <= 0) continue;
    const int score = ahead + 2 * aside;
    if (score < bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

bool IsChooseKey(std::string_view key) { return key == key::returnKey || key == key::space; }

bool IsMoveKey(std::string_view key) {
  return key == key::tab || key == key::backTab || key == key::left || key == key::right ||
         key == key::up || key == key::down;
}

}  // namespace

int MovedFocus(const std::vector<FocusFrame>& frames, int index, std::string_view key) {
  const int count = static_cast<int>(frames.size());
  if (key == key::tab) return (index + 1) % count;
  if (key == key::backTab) return (index + count - 1) % count;
  if (key == key::left) return NearestToward(frames, index, -1, 0);
  if (key == key::right) return NearestToward(frames, index, +1, 0);
  if (key == key::up) return NearestToward(frames, index, 0, -1);
  if (key == key::down) return NearestToward(frames, index, 0, +1);
  return index;
}

namespace {

// The frames in screen pixels, corners included.
std::vector<device::ScreenRect> PixelRectangles(const std::vector<FocusFrame>& frames) {
  std::vector<device::ScreenRect> rectangles;
  for (const FocusFrame& frame : frames) {
    const FrameRectangle r = RectangleOf(frame);
    rectangles.push_back({r.x0, r.y0, r.x1 - r.x0 + 1, r.y1 - r.y0 + 1});
  }
  return rectangles;
}

}  // namespace

KeyFocus::KeyFocus(std::vector<FocusFrame> frames, int first, std::function<int16_t(int)> lookOf)
    : frames(std::move(frames)),
      touchTargets(PixelRectangles(this->frames)),
      lookOf(std::move(lookOf)),
      index(first) {
  DropKeysFromBefore();
}

int KeyFocus::TakeKey() {
  const std::string key = ReadKey();
  if (escapeGoesBack && key == key::escape) return back;
  if (!IsMoveKey(key) && !IsChooseKey(key))
    return none;  // typed keys that mean nothing here are dropped
  if (!shown) {
    shown = true;
    DrawHighlight();
    return none;
  }
  if (IsChooseKey(key)) return index;
  const int moved = MovedFocus(frames, index, key);
  if (moved != index) {
    DrawPlain(index);
    index = moved;
    DrawHighlight();
  }
  return none;
}

void KeyFocus::Hide() {
  if (!shown) return;
  shown = false;
  DrawPlain(index);
}

void KeyFocus::Refresh() {
  if (shown) DrawHighlight();
}

void KeyFocus::DrawHighlight() const {
  const FocusFrame& f = frames[index];
  DrawFrameHighlight(f.row, f.column, f.rows, f.columns);
}

// Frames that touch share their edge rows, which the highlight covered too: the whole run of
// touching frames is drawn again, in the order of the list, which is the order the screens draw
// them in, so each shared row gets back the frame that owned it.
void KeyFocus::DrawPlain(int frame) const {
  std::vector<bool> inRun(frames.size(), false);
  inRun[frame] = true;
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t i = 0; i < frames.size(); ++i)
      for (std::size_t j = 0; j < frames.size() && !inRun[i]; ++j)
        if (inRun[j] && Touch(RectangleOf(frames[i]), RectangleOf(frames[j])))
          inRun[i] = grew = true;
  }
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (!inRun[i]) continue;
    const FocusFrame& f = frames[i];
    DrawFrame(f.row, f.column, f.rows, f.columns,
              lookOf ? lookOf(static_cast<int>(i)) : int16_t{1});
  }
}
