// One row of the composed screen: the palette over the graphics, the text's dots in front.
#pragma once

#include <cstdint>
#include <span>

namespace device {

// The 16 colours (0x00RRGGBB) and the tables the forms below look them up in, made once a compose.
struct RowPalette {
  explicit RowPalette(const uint32_t (&from)[16]);

  uint32_t colours[16];
  // Each colour's blue, green and red byte.
  alignas(16) uint8_t channels[3][16];
  // The colours of two pixels side by side, at the left's index + 16 * the right's.
  struct Pair {
    uint32_t left, right;
  } pairs[256];
};

// rgb[x] = colours[indices[x] & 15] for the `cells` 8-pixel cells of a row; then, in cell c, the
// pixels whose bit is set in bits[c] (the leftmost pixel in bit 7) take textColours[c]. bits is
// nullptr for a row without dots.
using PixelRowCompose = void(const uint8_t* indices, uint32_t* rgb, int cells, const uint8_t* bits,
                             const uint32_t* textColours, const RowPalette& palette);

// Composes a row in the fastest form this processor has.
void ComposePixelRow(const uint8_t* indices, uint32_t* rgb, int cells, const uint8_t* bits,
                     const uint32_t* textColours, const RowPalette& palette);

struct PixelRowForm {
  const char* name;
  PixelRowCompose* compose;
};
// Every form this processor runs, the one ComposePixelRow uses first and plain C++ last (the tests
// hold each to the same pixels).
std::span<const PixelRowForm> PixelRowForms();

}  // namespace device
