// The keyboard highlight every box and button screen shares: arrows and Tab move it among the
// screen's frames, Return and Space choose the one it stands on; on a screen with a way back, Esc
// takes it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "device/touch_targets.h"

// A choice the highlight can stand on: a frame in text cells, as DrawFrame takes it.
struct FocusFrame {
  int16_t row, column, rows, columns;
};

// Where the highlight goes from frame `index` on `key`. Tab and Shift+Tab step to the next and
// the previous frame in the list, wrapping; an arrow goes to the nearest frame whose centre lies
// that way, straight ahead counting more than off to the side. Any other key, or an arrow with
// nothing that way, leaves it at `index`.
int MovedFocus(const std::vector<FocusFrame>& frames, int index, std::string_view key);

class KeyFocus {
 public:
  static constexpr int none = -1, back = -2;
  // Drops the keys typed before the screen came up; a key still held from before acts only once
  // released and pressed again. `frames` in the order Tab visits them; the highlight will appear
  // on `first`. `lookOf` gives the DrawFrame style a frame has on the screen now, to draw it back
  // as it was (every frame raised when it is not given). While it lives, the frames are the
  // buttons a touch may nearly hit.
  KeyFocus(std::vector<FocusFrame> frames, int first, std::function<int16_t(int)> lookOf = nullptr);

  // Esc goes back from now on: TakeKey returns `back` for it, whether the highlight shows or not.
  void EscapeGoesBack() { escapeGoesBack = true; }

  // Takes one typed key, if one waits. While the highlight is not shown, an arrow, Tab, Return
  // or Space only shows it; once shown, the arrows and Tab move it and Return or Space choose:
  // then the index of its frame is returned. Every other key is taken and dropped.
  int TakeKey();
  // Takes the highlight off, before a mouse press acts; the next key shows it again.
  void Hide();
  // Draws the highlight again after a choice made by key redrew the frames under it.
  void Refresh();

  int Index() const { return index; }
  bool Shown() const { return shown; }

 private:
  void DrawHighlight() const;
  void DrawPlain(int frame) const;

  std::vector<FocusFrame> frames;
  device::TouchTargets touchTargets;
  std::function<int16_t(int)> lookOf;
  int index;
  bool shown = false;
  bool escapeGoesBack = false;
};
