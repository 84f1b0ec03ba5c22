// Decoding image blocks into palette indices: for PutImage, tools and window icons.
#include "device/pictures.h"

#include <algorithm>
#include <bit>
#include <cstring>

ImageBlockSize ImageBlockSizeOf(std::span<const uint8_t> block) {
  if (block.size() < 4) return {};
  return {block[0] | block[1] << 8, block[2] | block[3] << 8};
}

std::size_t ImageBlockBytes(ImageBlockSize size) {
  return 4 + 4 * ((std::size_t(size.width) + 7) / 8) * std::size_t(size.height);
}

namespace {

// A plane's byte as eight pixel bytes of 0 or 1, the leftmost pixel (the high bit) first in
// memory: OR-ing the four planes' spreads, each shifted by its plane, gives eight indices at once.
constexpr std::array<uint64_t, 256> spreadBits = [] {
  std::array<uint64_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    std::array<uint8_t, 8> pixels{};
    for (int x = 0; x < 8; ++x) pixels[x] = uint8_t((byte >> (7 - x)) & 1);
    table[byte] = std::bit_cast<uint64_t>(pixels);
  }
  return table;
}();

}  // namespace

void DecodeImageRow(std::span<const uint8_t> block, int width, int y, uint8_t* out) {
  const std::size_t planeBytes = (std::size_t(width) + 7) / 8;
  const uint8_t* row = block.data() + 4 + 4 * planeBytes * std::size_t(y);
  for (std::size_t byte = 0; byte < planeBytes; ++byte) {
    const uint64_t eight = spreadBits[row[byte]] | spreadBits[row[planeBytes + byte]] << 1 |
                           spreadBits[row[2 * planeBytes + byte]] << 2 |
                           spreadBits[row[3 * planeBytes + byte]] << 3;
    // The last byte of a row may hold fewer than eight pixels: only those are written.
    std::memcpy(out + 8 * byte, &eight, std::min<std::size_t>(8, std::size_t(width) - 8 * byte));
  }
}

bool DecodeImageBlock(std::span<const uint8_t> block, int& width, int& height,
                      std::vector<uint8_t>& indices) {
  const ImageBlockSize size = ImageBlockSizeOf(block);
  if (size.width == 0 || size.height == 0 || ImageBlockBytes(size) > block.size()) return false;
  width = size.width;
  height = size.height;
  indices.assign(std::size_t(width) * std::size_t(height), 0);
  for (int y = 0; y < height; ++y)
    DecodeImageRow(block, width, y, indices.data() + std::size_t(y) * std::size_t(width));
  return true;
}
