// Bevelled panels around text cells, their hit test and keyboard highlight, and the selection box
// with its items.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The texts of ChooseFromBox: index 0 the heading, 1 onwards the buttons; 24 bytes each.
inline constexpr std::size_t boxItemBytes = 24;
inline std::array<std::string, 5> BoxItems;
// Stores a text as a box item: cut to 24 bytes, or filled with blanks to 24.
void SetBoxItem(std::size_t index, std::string_view text);

// The pixels a frame stands on, corners included. Frames one under the other share a row: the
// one drawn last owns it.
struct FrameRectangle {
  int x0, y0, x1, y1;
};
FrameRectangle FrameOf(int16_t row, int16_t column, int16_t rows, int16_t columns);
// Style 1 is the raised look; every other value the pressed look.
void DrawFrame(int16_t row, int16_t column, int16_t rows, int16_t columns, int16_t style);
// The keyboard highlight on a frame: its outline and bevel drawn over in one colour, the face
// and the text left as they are. DrawFrame with the frame's look takes it off again.
void DrawFrameHighlight(int16_t row, int16_t column, int16_t rows, int16_t columns);
// True strictly inside the frame's outer rectangle. The pixel's y comes first.
bool IsInsideFrame(int y, int x, int16_t row, int16_t column, int16_t rows, int16_t columns);
// Shows BoxItems 0..count as a titled box of buttons and waits for a click on one, or for a
// choice made with the keys (the highlight starts on the button choice holds on entry);
// returns its number in choice.
void ChooseFromBox(int16_t count, int16_t& choice, int16_t row, int16_t column);
