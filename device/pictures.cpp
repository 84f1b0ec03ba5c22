// Decoding image blocks into palette indices: for PutImage, tools and window icons.
#include "device/pictures.h"

ImageBlockSize ImageBlockSizeOf(std::span<const uint8_t> block) {
  if (block.size() < 4) return {};
  return {block[0] | block[1] << 8, block[2] | block[3] << 8};
}

std::size_t ImageBlockBytes(ImageBlockSize size) {
  return 4 + 4 * ((std::size_t(size.width) + 7) / 8) * std::size_t(size.height);
}

void DecodeImageRow(std::span<const uint8_t> block, int width, int y, uint8_t* out) {
  const std::size_t planeBytes = (std::size_t(width) + 7) / 8;
  const uint8_t* row = block.data() + 4 + 4 * planeBytes * std::size_t(y);
  for (int x = 0; x < width; ++x) {
    const std::size_t byte = std::size_t(x) / 8;
    const int bit = 7 - x % 8;
    uint8_t index = 0;
    for (std::size_t plane = 0; plane < 4; ++plane) index |= uint8_t(((row[plane * planeBytes + byte] >> bit) & 1) << plane);
    out[x] = index;
  }
}

bool DecodeImageBlock(std::span<const uint8_t> block, int& width, int& height, std::vector<uint8_t>& indices) {
  const ImageBlockSize size = ImageBlockSizeOf(block);
  if (size.width == 0 || size.height == 0 || ImageBlockBytes(size) > block.size()) return false;
  width = size.width;
  height = size.height;
  indices.assign(std::size_t(width) * std::size_t(height), 0);
  for (int y = 0; y < height; ++y) DecodeImageRow(block, width, y, indices.data() + std::size_t(y) * std::size_t(width));
  return true;
}
