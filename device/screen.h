// The screen: a 640x400 plane of palette indices, a 16-entry palette and the 80x25 text plane.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace screen {
inline constexpr int width = 640;
inline constexpr int height = 400;
inline constexpr int textRows = 25;
inline constexpr int textColumns = 80;
}  // namespace screen

// Screen set-up.
void ResetScreen(int16_t topRow);
void SetPaletteEntry(int16_t index, int16_t code);  // code &HGRB
enum class ClearKind { all, textWindow };
void ClearScreen(ClearKind kind);
void SetTextWindow(int16_t top, int16_t bottom);

// Text output.
void SetTextColor(int16_t colour);
void MoveTextCursor(int16_t row, int16_t column);
void PrintText(std::string_view text, bool endOfLine);
void PrintFormatted(std::string_view picture, int32_t number);

// Graphics.
void DrawLine(int x1, int y1, int x2, int y2, int16_t colour);
void DrawBox(int x1, int y1, int x2, int y2, int16_t colour);
void FillBox(int x1, int y1, int x2, int y2, int16_t colour);
void DrawCircle(int cx, int cy, double radius, int16_t colour, double aspect);
void PaintArea(int x, int y, int16_t paintColour, int16_t borderColour);
// block: width, height (little-endian words), then four bit planes per row.
void PutImage(int x, int y, std::span<const uint8_t> block);

namespace device {

// What a text cell holds.
struct TextCell {
  enum class Kind : uint8_t { blank, single, wideLeft, wideRight, invalid };
  Kind kind = Kind::blank;
  uint8_t colour = 7;
  uint16_t code = 0;  // the byte, or lead << 8 | trail (wideLeft and wideRight both hold it)
};

struct ScreenState {
  std::array<uint8_t, screen::width * screen::height> pixels{};
  std::array<uint16_t, 16> palette{};
  std::array<TextCell, screen::textRows * screen::textColumns> text{};
  int cursorRow = 1, cursorColumn = 1;
  int windowTop = 1, windowBottom = 25;
  int textColour = 7;
};

const ScreenState& Screen();
// Rises with every change of the planes or the palette; back ends present when it moved.
uint64_t ScreenVersion();
// The screen as the player sees it, 0x00RRGGBB per pixel, row by row.
void ComposeFrame(std::span<uint32_t, screen::width * screen::height> rgb);

// Composing only what changed. The screen remembers, for every 8x16 cell of pixels (the text
// grid), the version at which its pixels or its character last changed, and the version of the
// palette's last change. A consumer (a window, a page) keeps its own frame and the version it
// composed it at; ComposeChanges brings that frame from sinceVersion up to ScreenVersion(),
// composing only the cells changed after it (after a palette change, all), and returns the
// smallest rectangle holding the pixels that came out different (the whole screen for a first
// frame): the part of the frame to upload. The frame must hold what this consumer composed at
// sinceVersion; nothingComposed stands for a frame that holds nothing yet.
// Use: taken = ScreenVersion(); changed = ComposeChanges(frame, composed); composed = taken.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
};
inline constexpr uint64_t nothingComposed = ~uint64_t{0};
ScreenRect ComposeChanges(std::span<uint32_t, screen::width * screen::height> rgb,
                          uint64_t sinceVersion);
// The cells ComposeChanges would compose, without composing them: a rectangle holding the one
// it returns.
ScreenRect ChangedSince(uint64_t sinceVersion);
// The text plane as 25 UTF-8 lines of exactly 80 columns each, each ending with "\n".
std::string TextDump();
// Back to the power-on state (tests).
void ResetScreenState();
// The 0x00RRGGBB colour of a palette code &HGRB.
uint32_t RgbOfPaletteCode(uint16_t code);

}  // namespace device
