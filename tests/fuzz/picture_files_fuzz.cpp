// Fuzz target: the picture loaders on arbitrary .PAT contents (the same bytes as both files),
// then every digit and cat pose put on the screen.
#include <algorithm>

#include "device/pictures.h"
#include "shell/load_pictures.h"
#include "tests/fuzz/image_check.h"

using fuzz::Require;

namespace {

constexpr uint8_t unwritten = 0xA5;

// The loaded part of a table holds the file's first bytes and zeros past its end; the table's
// last 8 bytes are never written.
void CheckTable(std::span<const uint8_t> table, std::size_t readBytes, const uint8_t* data,
                std::size_t size) {
  const std::size_t fromFile = std::min(readBytes, size);
  Require(std::equal(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(fromFile), data),
          "a table does not hold the file's bytes");
  Require(std::all_of(table.begin() + static_cast<std::ptrdiff_t>(fromFile),
                      table.begin() + static_cast<std::ptrdiff_t>(readBytes),
                      [](uint8_t byte) { return byte == 0; }),
          "bytes past the end of a file did not load as zeros");
  Require(std::all_of(table.begin() + static_cast<std::ptrdiff_t>(readBytes), table.end(),
                      [](uint8_t byte) { return byte == unwritten; }),
          "a loader wrote past what it reads");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::WriteScratchFile("NUM1TO9.PAT", data, size);
  fuzz::WriteScratchFile("NYAN.PAT", data, size);
  digitPictures.fill(unwritten);
  catPictures.fill(unwritten);
  FailureRecorder::reported.clear();
  LoadDigitPictures();
  LoadCatPictures();
  Require(FailureRecorder::reported.empty(), "loading a picture file that is there failed");
  CheckTable(digitPictures, 9 * digitSlotBytes, data, size);
  CheckTable(catPictures, 3 * catSlotBytes, data, size);
  fuzz::RequireChannelFree("NYAN.PAT");

  fuzz::FillBackground();
  for (int digit = 1; digit <= 9; ++digit)
    fuzz::PutAndCheck(32 + 64 * (digit - 1), 320, DigitPicture(digit));
  for (int pose = 1; pose <= 3; ++pose) fuzz::PutAndCheck(180, 180, CatPicture(pose));
  fuzz::RequireBackground();
  return 0;
}
