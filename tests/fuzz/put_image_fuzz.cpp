// Fuzz target: PutImage of an arbitrary block at an arbitrary place.
// Input: x and y (16-bit little-endian words), then the block as PutImage takes it.
#include "tests/fuzz/image_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::ScratchFolder();  // installs the handler
  fuzz::FillBackground();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int x = static_cast<int16_t>(fuzz::Word(data)),
            y = static_cast<int16_t>(fuzz::Word(data + 2));
  fuzz::PutAndCheck(x, y, std::span<const uint8_t>(data + 4, size - 4));
  fuzz::RequireBackground();
  return 0;
}
