// The text plane: the text window and its cursor, CP932 text printed into cells (wide
// characters split and overwritten, the window scrolling up), clearing, and the text dump.
#include <cstdio>
#include <string>

#include "device/cp932.h"
#include "device/extra_glyphs.h"
#include "device/failure.h"
#include "device/glyphs.h"
#include "device/operation.h"
#include "device/screen.h"
#include "device/screen_state.h"

using namespace device::planes;

namespace {

using device::TextCell;
using Kind = TextCell::Kind;

const TextCell& CellAt(int row, int column) {
  return state.text[(row - 1) * screen::textColumns + (column - 1)];
}

// Drawn where a byte is no character or the font has no glyph: a hollow box.
constexpr uint8_t placeholderNarrow[16] = {0,    0,    0x7E, 0x42, 0x42, 0x42, 0x42, 0x42,
                                           0x42, 0x42, 0x42, 0x42, 0x42, 0x7E, 0,    0};
constexpr uint16_t getaMark = 0x81AC;  // 〓, the usual stand-in for a missing two-byte glyph

// The glyph a cell draws, looked up once when it is printed rather than at every frame.
const uint8_t* GlyphOf(const TextCell& cell) {
  switch (cell.kind) {
    case Kind::wideLeft: {
      const uint8_t* glyph = extra_glyphs::Wide(cell.code);
      if (glyph == nullptr) glyph = glyphs::Wide(cell.code);
      return glyph != nullptr ? glyph : glyphs::Wide(getaMark);
    }
    case Kind::single: {
      const auto code = static_cast<uint8_t>(cell.code);
      const uint8_t* glyph = extra_glyphs::Narrow(code);
      if (glyph == nullptr) glyph = glyphs::Narrow(code);
      return glyph != nullptr ? glyph : placeholderNarrow;
    }
    case Kind::invalid: return placeholderNarrow;
    default: return nullptr;
  }
}

// The dots of a cell in each of its pixel rows: its glyph's, or for the right half of a wide
// character the right half of the glyph in the cell before (written first).
void SetDots(int row, int column, const TextCell& cell, const uint8_t* glyph) {
  const int index = (row - 1) * screen::textColumns + (column - 1);
  int stride = 1;
  if (cell.kind == Kind::wideLeft) {
    stride = 2;
  } else if (cell.kind == Kind::wideRight && column > 1 && composing.glyph[index - 1] != nullptr) {
    glyph = composing.glyph[index - 1] + 1;
    stride = 2;
  }
  for (int y = 0; y < cellHeight; ++y) {
    const uint8_t now = glyph != nullptr ? glyph[stride * y] : uint8_t{0};
    const int pixelRow = (row - 1) * cellHeight + y;
    uint8_t& dots = composing.dots[pixelRow][column - 1];
    uint8_t& count = composing.cellsWithDots[pixelRow];
    count = static_cast<uint8_t>(count + (now != 0) - (dots != 0));
    dots = now;
  }
}

// Every write of a cell comes here, so its glyph, its dots and its change stamp follow it; writing
// what a cell already holds changes nothing.
void SetCell(int row, int column, const TextCell& cell, const uint8_t* glyph) {
  const int index = (row - 1) * screen::textColumns + (column - 1);
  TextCell& old = state.text[index];
  if (old.kind == cell.kind && old.colour == cell.colour && old.code == cell.code) return;
  old = cell;
  composing.glyph[index] = glyph;
  SetDots(row, column, cell, glyph);
  MarkCellIndex(index);
}

void SetCell(int row, int column, const TextCell& cell) {
  SetCell(row, column, cell, GlyphOf(cell));
}

// Blank the other half of a wide character that a write into (row, column) cuts apart: the half
// to its left, or to its right.
void SplitLeftOf(int row, int column) {
  if (CellAt(row, column).kind == Kind::wideRight && column > 1)
    SetCell(row, column - 1, TextCell{}, nullptr);
}
void SplitRightOf(int row, int column) {
  if (CellAt(row, column).kind == Kind::wideLeft && column < screen::textColumns)
    SetCell(row, column + 1, TextCell{}, nullptr);
}

void BlankRow(int row) {
  for (int column = 1; column <= screen::textColumns; ++column)
    SetCell(row, column, TextCell{}, nullptr);
}

// The cursor to column 1 of the next row; below the window's bottom the window scrolls up.
void NewLine() {
  state.cursorColumn = 1;
  if (state.cursorRow < state.windowBottom) {
    ++state.cursorRow;
    return;
  }
  for (int row = state.windowTop; row < state.windowBottom; ++row)
    for (int column = 1; column <= screen::textColumns; ++column)
      SetCell(row, column, CellAt(row + 1, column),
              composing.glyph[row * screen::textColumns + (column - 1)]);
  BlankRow(state.windowBottom);
}

void PutCharacter(const cp932::Unit& unit) {
  // A character that does not fit on the rest of the row goes on at column 1 of the next.
  if (state.cursorColumn + unit.width - 1 > screen::textColumns) NewLine();
  int row = state.cursorRow, column = state.cursorColumn;
  auto colour = static_cast<uint8_t>(state.textColour);
  SplitLeftOf(row, column);
  if (unit.width == 2) {
    SplitRightOf(
        row, column + 1);  // not the cells it overwrites: a character printed again changes nothing
    SetCell(row, column, {Kind::wideLeft, colour, unit.code});
    SetCell(row, column + 1, {Kind::wideRight, colour, unit.code}, nullptr);
  } else {
    SplitRightOf(row, column);
    // A byte that is no CP932 character may be a letter of the language chosen.
    const bool valid = unit.valid || extra_glyphs::Unicode(unit.code) != 0;
    Kind kind = !valid ? Kind::invalid : unit.code == ' ' ? Kind::blank : Kind::single;
    SetCell(row, column, {kind, colour, kind == Kind::blank ? uint16_t{0} : unit.code});
  }
  state.cursorColumn += unit.width;
}

}  // namespace

void ResetScreen(int16_t topRow) {
  device::BeginOperation();
  RequireValid(topRow >= 1 && topRow <= screen::textRows);
  state.windowTop = topRow;
  state.windowBottom = screen::textRows;
  state.cursorRow = topRow;
  state.cursorColumn = 1;
  Changed();
}

void ClearScreen(ClearKind kind) {
  device::BeginOperation();
  if (kind == ClearKind::all) {
    state.text.fill(TextCell{});
    state.pixels.fill(0);
    ForgetGlyphs();
    MarkEverything();
  } else {
    for (int row = state.windowTop; row <= state.windowBottom; ++row) BlankRow(row);
  }
  state.cursorRow = state.windowTop;
  state.cursorColumn = 1;
  Changed();
}

void SetTextWindow(int16_t top, int16_t bottom) {
  device::BeginOperation();
  RequireValid(top >= 1 && top <= bottom && bottom <= screen::textRows);
  state.windowTop = top;
  state.windowBottom = bottom;
  state.cursorRow = top;
  state.cursorColumn = 1;
}

void SetTextColor(int16_t colour) {
  device::BeginOperation();
  RequireValid(colour >= 0 && colour <= 7);
  state.textColour = colour;
}

void MoveTextCursor(int16_t row, int16_t column) {
  device::BeginOperation();
  // The window is looked at again on every retry: the error dialog itself may have changed it.
  while (!(row >= state.windowTop && row <= state.windowBottom && column >= 1 &&
           column <= screen::textColumns))
    ReportFailure(failure::badArgument);
  state.cursorRow = row;
  state.cursorColumn = column;
}

void PrintText(std::string_view text, bool endOfLine) {
  device::BeginOperation();
  for (std::size_t pos = 0; pos < text.size();) {
    cp932::Unit unit = cp932::DecodeAt(text, pos);
    PutCharacter(unit);
    pos += unit.length;
  }
  if (endOfLine) NewLine();
  Changed();
}

void PrintFormatted(std::string_view picture, int32_t number) {
  device::BeginOperation();
  RequireValid(picture == "#####");
  char digits[16];
  std::snprintf(digits, sizeof digits, "%5d", number);
  // A number wider than the picture is shown whole after a "%", as the machine's BASIC does.
  std::string text = std::string_view(digits).size() > 5 ? std::string("%") + digits : digits;
  PrintText(text, true);
}

namespace device {

std::string TextDump() {
  std::string dump;
  for (int row = 1; row <= screen::textRows; ++row) {
    for (int column = 1; column <= screen::textColumns; ++column) {
      const TextCell& cell = CellAt(row, column);
      switch (cell.kind) {
        case Kind::blank: dump += ' '; break;
        case Kind::invalid: dump += '?'; break;
        case Kind::wideRight: break;
        case Kind::single:
        case Kind::wideLeft: {
          std::string bytes;
          if (cell.kind == Kind::wideLeft) bytes.push_back(static_cast<char>(cell.code >> 8));
          bytes.push_back(static_cast<char>(cell.code & 0xFF));
          dump += extra_glyphs::ToUtf8(bytes);
          break;
        }
      }
    }
    dump += '\n';
  }
  return dump;
}

}  // namespace device
