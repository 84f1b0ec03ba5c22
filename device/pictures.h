// The picture tables: nine digit blocks and three cat poses, as the picture files hold them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr std::size_t digitSlotBytes = 680;  // one digit's slot in "NUM1TO9.PAT"
inline constexpr std::size_t catSlotBytes = 1392;   // one pose's slot in "NYAN.PAT"

// 766 and 523 eight-byte elements; the last 8 bytes of each are never written by the loaders.
inline std::array<uint8_t, 6128> digitPictures{};
inline std::array<uint8_t, 4184> catPictures{};

// The image block of digit 1-9 and of cat pose 1-3 (1 at rest, 2 and 3 the turn), running to
// the end of its table: a block header larger than its slot is refused by PutImage, never
// read past the table.
inline std::span<const uint8_t> DigitPicture(int digit) {
  return std::span<const uint8_t>(digitPictures).subspan(digitSlotBytes * (digit - 1));
}
inline std::span<const uint8_t> CatPicture(int pose) {
  return std::span<const uint8_t>(catPictures).subspan(catSlotBytes * (pose - 1));
}

namespace device {
// Both tables zero again, as before the loaders ran.
inline void ResetPictureTables() {
  digitPictures.fill(0);
  catPictures.fill(0);
}
}  // namespace device

// An image block: its width and height (little-endian words), then per row four bit planes of
// (width + 7) / 8 bytes each, plane k carrying bit k of the palette index, leftmost pixel in the
// high bit.
struct ImageBlockSize {
  int width = 0, height = 0;
};
// The size the block's header gives; 0 x 0 when the block is shorter than its header.
ImageBlockSize ImageBlockSizeOf(std::span<const uint8_t> block);
// The bytes a block of that size takes, header included.
std::size_t ImageBlockBytes(ImageBlockSize size);
// The palette indices of row y (from 0) of a block that holds that row, into out[0..width).
void DecodeImageRow(std::span<const uint8_t> block, int width, int y, uint8_t* out);

// The palette indices of an image block, row by row; false when the block is empty or holds
// fewer bytes than its header says.
bool DecodeImageBlock(std::span<const uint8_t> block, int& width, int& height,
                      std::vector<uint8_t>& indices);
