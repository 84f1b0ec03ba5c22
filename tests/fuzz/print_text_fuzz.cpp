// Fuzz target: PrintText, the cursor and the text window on arbitrary byte strings and
// arguments, then the composer and the text dump of what they left.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "device/cp932.h"
#include "device/screen.h"
#include "tests/fuzz/fuzz_support.h"

using fuzz::Require;
using Kind = device::TextCell::Kind;

namespace {

constexpr uint16_t backgroundCode = 0x123;     // &HGRB: a palette colour no text colour has
constexpr uint32_t backgroundRgb = 0x221133u;  // the same as 0xRRGGBB

using TextCells = decltype(device::ScreenState::text);

const device::TextCell& Cell(const TextCells& text, int row, int column) {
  return text[(row - 1) * screen::textColumns + (column - 1)];
}

const device::TextCell& Cell(const device::ScreenState& s, int row, int column) {
  return Cell(s.text, row, column);
}

// The text side of the screen state (copying the pixels for every step would be slow).
struct TextState {
  TextCells text;
  int cursorRow, cursorColumn, windowTop, windowBottom, textColour;
};

TextState TakeTextState() {
  const device::ScreenState& s = device::Screen();
  return {s.text, s.cursorRow, s.cursorColumn, s.windowTop, s.windowBottom, s.textColour};
}

// Cells hold no padding, so rows compare as bytes (one memcmp in place of 80 field compares).
static_assert(std::has_unique_object_representations_v<device::TextCell>);

bool SameRows(const TextCells& a, const TextCells& b, int top, int bottom) {
  if (top > bottom) return true;
  const std::size_t first = static_cast<std::size_t>(top - 1) * screen::textColumns;
  const std::size_t cells = static_cast<std::size_t>(bottom - top + 1) * screen::textColumns;
  return std::memcmp(a.data() + first, b.data() + first, cells * sizeof(device::TextCell)) == 0;
}

// What every text plane must look like, whatever was printed. A cell's rules involve only its own
// row, so a row that is as it was when last checked (in `before`) is not checked again.
void CheckTextPlane(const TextCells& before) {
  const device::ScreenState& s = device::Screen();
  Require(s.windowTop >= 1 && s.windowTop <= s.windowBottom && s.windowBottom <= screen::textRows,
          "the window left the grid");
  // Column 81: the row has just been filled; the next character goes on at the next row.
  Require(s.cursorRow >= s.windowTop && s.cursorRow <= s.windowBottom,
          "the cursor row left the window");
  Require(s.cursorColumn >= 1 && s.cursorColumn <= screen::textColumns + 1,
          "the cursor column left the grid");
  Require(s.textColour >= 0 && s.textColour <= 7, "the text colour is out of range");
  for (int row = 1; row <= screen::textRows; ++row) {
    if (SameRows(before, s.text, row, row)) continue;
    for (int column = 1; column <= screen::textColumns; ++column) {
      const device::TextCell& cell = Cell(s, row, column);
      Require(cell.colour <= 7, "a cell has a colour out of range");
      const char bytes[2] = {static_cast<char>(cell.code >> 8),
                             static_cast<char>(cell.code & 0xFF)};
      switch (cell.kind) {
        case Kind::blank: break;
        case Kind::single:
        case Kind::invalid: {
          Require(cell.code <= 0xFF && cell.code != ' ',
                  "a one-cell character holds a two-byte code or a blank");
          const cp932::Unit unit = cp932::DecodeAt(std::string_view(bytes + 1, 1), 0);
          Require(unit.valid == (cell.kind == Kind::single),
                  "a one-cell character is marked (in)valid wrongly");
          break;
        }
        case Kind::wideLeft: {
          Require(column < screen::textColumns, "the left half of a wide character in column 80");
          const device::TextCell& right = Cell(s, row, column + 1);
          Require(right.kind == Kind::wideRight && right.code == cell.code &&
                      right.colour == cell.colour,
                  "a wide character's left half without its right half");
          const cp932::Unit unit = cp932::DecodeAt(std::string_view(bytes, 2), 0);
          Require(unit.valid && unit.length == 2, "a wide character holds no two-byte code");
          break;
        }
        case Kind::wideRight:
          Require(column > 1 && Cell(s, row, column - 1).kind == Kind::wideLeft &&
                      Cell(s, row, column - 1).code == cell.code,
                  "a wide character's right half without its left half");
          break;
        default: Require(false, "a cell of no kind");
      }
    }
  }
}

// Every composed pixel shows the graphics or the text colour of the cell over it. A run of blank
// cells must show the graphics only and is compared in one piece. The frame is kept from input to
// input, as a window keeps it, and only what changed is composed, so this checks composing the
// changes too. A row is checked when its cells differ from the last check's or composing touched
// it; any other row holds the pixels checked before (composing writes only what it returns).
void CheckComposedFrame() {
  static std::vector<uint32_t> rgb(screen::width * screen::height);
  static uint64_t composed = device::nothingComposed;
  static TextCells checked{};
  static const std::vector<uint32_t> backgroundLine(screen::width, backgroundRgb);
  const uint64_t taken = device::ScreenVersion();
  const device::ScreenRect touched = device::ComposeChanges(
      std::span<uint32_t, screen::width * screen::height>(rgb.data(), rgb.size()), composed);
  const bool first = composed == device::nothingComposed;
  composed = taken;
  const device::ScreenState& s = device::Screen();
  for (int row = 1; row <= screen::textRows; ++row) {
    const bool composedHere =
        !touched.Empty() && 16 * row > touched.y && 16 * (row - 1) < touched.y + touched.height;
    if (!first && !composedHere && SameRows(checked, s.text, row, row)) continue;
    for (int column = 1; column <= screen::textColumns;) {
      const device::TextCell& cell = Cell(s, row, column);
      if (cell.kind == Kind::blank) {
        int end = column;
        while (end <= screen::textColumns && Cell(s, row, end).kind == Kind::blank) ++end;
        const std::size_t bytes =
            std::size_t{8} * static_cast<std::size_t>(end - column) * sizeof(uint32_t);
        for (int y = 16 * (row - 1); y < 16 * row; ++y)
          if (std::memcmp(&rgb[y * screen::width + 8 * (column - 1)], backgroundLine.data(),
                          bytes) != 0)
            Require(false, "a composed pixel of a blank cell is not the graphics");
        column = end;
        continue;
      }
      const int colour = cell.colour;
      const uint32_t textRgb = ((colour & 4) != 0 ? 0xFF0000u : 0) |
                               ((colour & 2) != 0 ? 0x00FF00u : 0) |
                               ((colour & 1) != 0 ? 0x0000FFu : 0);
      for (int y = 16 * (row - 1); y < 16 * row; ++y) {
        for (int x = 8 * (column - 1); x < 8 * column; ++x) {
          const uint32_t pixel = rgb[y * screen::width + x];
          if (pixel != backgroundRgb && pixel != textRgb)
            Require(false, "a composed pixel is neither the graphics nor its cell's text colour");
        }
      }
      ++column;
    }
  }
  checked = s.text;
}

// The dump: 25 lines, each 80 columns (a character that CP932 codes in two bytes takes two).
void CheckTextDump() {
  const std::string dump = device::TextDump();
  std::size_t start = 0;
  int lines = 0;
  for (std::size_t end; (end = dump.find('\n', start)) != std::string::npos; start = end + 1) {
    ++lines;
    // ASCII stays one byte in CP932: such a line (a blank one, say) is measured as it is.
    const std::string_view line = std::string_view(dump).substr(start, end - start);
    const bool ascii = std::all_of(line.begin(), line.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    Require((ascii ? line.size() : Sjis(line).size()) == screen::textColumns,
            "a dump line is not 80 columns wide");
  }
  Require(lines == screen::textRows && start == dump.size(), "the dump is not 25 lines");
}

// The text side back to its power-on state: the palette and the graphics, set once, stay.
void ResetText() {
  static const TextCells blank{};
  for (int16_t row = 1; row <= screen::textRows;
       ++row) {  // the rows the last input wrote, each as a window
    if (SameRows(device::Screen().text, blank, row, row)) continue;
    SetTextWindow(row, row);
    ClearScreen(ClearKind::textWindow);
  }
  SetTextWindow(1, screen::textRows);
  SetTextColor(7);
  ResetScreen(1);
  const device::ScreenState& s = device::Screen();
  Require(SameRows(s.text, blank, 1, screen::textRows) && s.cursorRow == 1 && s.cursorColumn == 1 &&
              s.windowTop == 1 && s.windowBottom == screen::textRows && s.textColour == 7,
          "clearing the text window did not give a blank text plane");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::ScratchFolder();  // installs the handler
  device::ResetScreenState();
  ResetScreen(1);
  SetPaletteEntry(0, backgroundCode);
  ClearScreen(ClearKind::all);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  ResetText();  // a blank plane, checked: every rule of CheckTextPlane holds for it

  while (input.remaining_bytes() > 0) {
    const TextState before = TakeTextState();
    const int operation = input.ConsumeIntegralInRange(0, 7);
    FailureRecorder::reported.clear();
    try {
      switch (operation) {
        case 0:
        case 1: {
          const std::string text = input.ConsumeRandomLengthString(400);
          PrintText(text, input.ConsumeBool());
          Require(SameRows(before.text, device::Screen().text, 1, before.windowTop - 1) &&
                      SameRows(before.text, device::Screen().text, before.windowBottom + 1,
                               screen::textRows),
                  "printing changed a row outside the window");
          break;
        }
        case 2:
          MoveTextCursor(input.ConsumeIntegralInRange<int16_t>(-1, 27),
                         input.ConsumeIntegralInRange<int16_t>(-1, 82));
          break;
        case 3:
          SetTextWindow(input.ConsumeIntegralInRange<int16_t>(-1, 27),
                        input.ConsumeIntegralInRange<int16_t>(-1, 27));
          break;
        case 4: SetTextColor(input.ConsumeIntegralInRange<int16_t>(-1, 9)); break;
        case 5: ClearScreen(ClearKind::textWindow); break;
        case 6: PrintFormatted("#####", input.ConsumeIntegral<int32_t>()); break;
        case 7: ResetScreen(input.ConsumeIntegralInRange<int16_t>(0, 26)); break;
      }
    } catch (const FailureStopped& stopped) {
      Require(stopped.code == failure::badArgument, "a refused argument did not fail with 5");
      const device::ScreenState& after = device::Screen();
      Require(
          SameRows(before.text, after.text, 1, screen::textRows) &&
              after.cursorRow == before.cursorRow && after.cursorColumn == before.cursorColumn &&
              after.windowTop == before.windowTop && after.windowBottom == before.windowBottom &&
              after.textColour == before.textColour,
          "a refused operation changed the text plane");
    }
    CheckTextPlane(before.text);
  }
  CheckComposedFrame();
  CheckTextDump();
  return 0;
}
