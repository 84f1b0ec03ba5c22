// Fuzz target: PutImage of an arbitrary block at an arbitrary place.
// Input: x and y (16-bit little-endian words), then the block as PutImage takes it.
#include <cstring>
#include <span>
#include <vector>

#include "device/screen.h"
#include "tests/fuzz/fuzz_support.h"

using fuzz::Require;

namespace {

constexpr int16_t background = 9;

int Word(const uint8_t* bytes) { return bytes[0] | bytes[1] << 8; }

// The colour index of pixel (px, py) of the block: bit k from plane k, leftmost pixel in the high bit.
uint8_t BlockPixel(std::span<const uint8_t> block, int width, int px, int py) {
  const std::size_t bytesPerPlane = (static_cast<std::size_t>(width) + 7) / 8;
  const std::size_t rowStart = 4 + static_cast<std::size_t>(py) * 4 * bytesPerPlane;
  uint8_t colour = 0;
  for (std::size_t plane = 0; plane < 4; ++plane) {
    const uint8_t byte = block[rowStart + plane * bytesPerPlane + static_cast<std::size_t>(px) / 8];
    colour |= static_cast<uint8_t>(((byte >> (7 - px % 8)) & 1) << plane);
  }
  return colour;
}

// Inside a drawn block its pixels, everywhere else the background.
void CheckPixels(std::span<const uint8_t> block, bool drawn, int x, int y, int width, int height) {
  static const std::vector<uint8_t> backgroundRow(screen::width, background);
  const uint8_t* pixels = device::Screen().pixels.data();
  for (int py = 0; py < screen::height; ++py) {
    const uint8_t* row = pixels + py * screen::width;
    if (!drawn || py < y || py >= y + height) {
      Require(std::memcmp(row, backgroundRow.data(), screen::width) == 0, "a pixel outside the block changed");
      continue;
    }
    Require(std::memcmp(row, backgroundRow.data(), x) == 0 &&
                std::memcmp(row + x + width, backgroundRow.data(), screen::width - x - width) == 0,
            "a pixel outside the block changed");
    for (int px = 0; px < width; ++px)
      if (row[x + px] != BlockPixel(block, width, px, py - y)) Require(false, "a pixel of the block is wrong");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::ScratchFolder();  // installs the handler
  if (size < 4) return 0;
  const int x = static_cast<int16_t>(Word(data)), y = static_cast<int16_t>(Word(data + 2));
  const std::span<const uint8_t> block(data + 4, size - 4);
  FillBox(0, 0, screen::width - 1, screen::height - 1, background);

  fuzz::reported.clear();
  bool drawn = true;
  try {
    PutImage(x, y, block);
  } catch (const fuzz::Stopped&) {
    drawn = false;
  }

  const int width = block.size() >= 2 ? Word(block.data()) : 0;
  const int height = block.size() >= 4 ? Word(block.data() + 2) : 0;
  const std::size_t needed = 4 + std::size_t{4} * ((static_cast<std::size_t>(width) + 7) / 8) * static_cast<std::size_t>(height);
  const bool fits = width > 0 && height > 0 && x >= 0 && y >= 0 && x + width <= screen::width && y + height <= screen::height;
  Require(drawn == (fits && needed <= block.size()), "PutImage drew what it must refuse, or refused what fits");
  Require(drawn || (fuzz::reported.size() == 1 && fuzz::reported[0] == failure::badArgument), "a refused block did not fail with 5");

  CheckPixels(block, drawn, x, y, width, height);
  return 0;
}
