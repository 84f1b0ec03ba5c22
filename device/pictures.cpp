// Decoding image blocks into palette indices, for tools and window icons.
#include "device/pictures.h"

bool DecodeImageBlock(std::span<const uint8_t> block, int& width, int& height, std::vector<uint8_t>& indices) {
  if (block.size() < 4) return false;
  const int w = block[0] | block[1] << 8, h = block[2] | block[3] << 8;
  const std::size_t planeBytes = (std::size_t(w) + 7) / 8;
  if (w == 0 || h == 0 || 4 + 4 * planeBytes * std::size_t(h) > block.size()) return false;
  width = w;
  height = h;
  indices.assign(std::size_t(w) * std::size_t(h), 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = block.data() + 4 + 4 * planeBytes * std::size_t(y);
    for (int x = 0; x < w; ++x) {
      uint8_t index = 0;
      for (std::size_t plane = 0; plane < 4; ++plane)
        if ((row[plane * planeBytes + std::size_t(x) / 8] & (0x80 >> (x % 8))) != 0) index |= uint8_t(1u << plane);
      indices[std::size_t(y) * std::size_t(w) + std::size_t(x)] = index;
    }
  }
  return true;
}
