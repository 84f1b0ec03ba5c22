// The picture loaders: slots copied byte for byte, the wait message, missing and long files.
#include "shell/load_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "device/pictures.h"
#include "device/screen.h"
#include "tests/unit/temporary_data_folder.h"

namespace {

class LoadPicturesTest : public TemporaryDataFolder {
 protected:
  void SetUp() override {
    TemporaryDataFolder::SetUp();
    ResetScreen(1);
    digitPictures.fill(0xEE);
    catPictures.fill(0xEE);
  }

  // Bytes that differ from their neighbours and from the same place one slot on.
  static std::string KnownBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
  }

  // Whether table bytes from `from` on equal `count` file bytes from `fileFrom` on.
  static bool Holds(std::span<const uint8_t> table, std::size_t from, const std::string& file,
                    std::size_t fileFrom, std::size_t count) {
    return std::equal(table.begin() + from, table.begin() + from + count,
                      reinterpret_cast<const uint8_t*>(file.data()) + fileFrom);
  }
};

TEST_F(LoadPicturesTest, DigitSlotsComeFromTheirFileOffsetsAndExtraBytesAreIgnored) {
  const std::string file = KnownBytes(6200);  // longer than the 6120 bytes read
  WriteBytes("NUM1TO9.PAT", file);
  onFailure = [](int16_t) {};  // retry
  device::InjectFileFaults(device::FileOperation::read, failure::deviceIo, 1);
  LoadDigitPictures();
  EXPECT_EQ(reported,
            (std::vector<int16_t>{failure::deviceIo}));  // the retried record is read again
  EXPECT_TRUE(Holds(digitPictures, 0, file, 0, 6120));
  EXPECT_TRUE(Holds(DigitPicture(7), 0, file, 4080, 680));  // digit 7: file bytes 4080-4759
  EXPECT_TRUE(std::all_of(digitPictures.begin() + 6120, digitPictures.end(),
                          [](uint8_t b) { return b == 0xEE; }));
  OpenFile("NUM1TO9.PAT", FileMode::records, 8);  // the channel is free again
  CloseFile();
}

TEST_F(LoadPicturesTest, CatPosesComeFromTheirFileOffsetsUnderTheWaitMessage) {
  const std::string file = KnownBytes(4176);
  WriteBytes("NYAN.PAT", file);
  LoadCatPictures();
  EXPECT_TRUE(reported.empty());
  EXPECT_TRUE(Holds(catPictures, 0, file, 0, 4176));
  EXPECT_TRUE(Holds(CatPicture(3), 0, file, 2784, 1392));  // pose 3: file bytes 2784-4175
  EXPECT_TRUE(std::all_of(catPictures.begin() + 4176, catPictures.end(),
                          [](uint8_t b) { return b == 0xEE; }));

  const auto& screenState = device::Screen();
  const std::string dump = device::TextDump();
  EXPECT_EQ(dump.substr(9 * 81 + 29, 16), "Please Wait ....");
  EXPECT_EQ(screenState.text[9 * 80 + 29].colour, 1);
  EXPECT_EQ(screenState.pixels[16 * screen::width], 11);  // the work area was cleared first
  EXPECT_EQ(screenState.pixels[15 * screen::width], 0);   // the title bar row was not
}

TEST_F(LoadPicturesTest, AMissingFileLoadsAsEmptyBlocksThatFailWhenPutAndLeavesNoFile) {
  LoadCatPictures();
  EXPECT_TRUE(reported.empty());
  EXPECT_TRUE(std::all_of(catPictures.begin(), catPictures.begin() + 4176,
                          [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(Names().empty());
  EXPECT_THROW(PutImage(180, 180, CatPicture(1)), FailureStopped);
  EXPECT_EQ(reported, (std::vector<int16_t>{failure::badArgument}));
}

// The per-user folder's pictures: the player's own when it has them, else the installed ones;
// nothing is ever written into either folder, not even for a file that neither has.
TEST_F(LoadPicturesTest, PicturesTheDataFolderLacksComeFromTheInstalledDataAndNoFileAppears) {
  const std::filesystem::path player = PathOf("player"), installed = PathOf("installed");
  std::filesystem::create_directory(player);
  std::filesystem::create_directory(installed);
  const std::string installedCat = KnownBytes(4176), ownDigits = KnownBytes(6120).substr(1) + "x";
  WriteBytes("installed/NYAN.PAT", installedCat);
  WriteBytes("installed/NUM1TO9.PAT", KnownBytes(6120));
  WriteBytes("player/NUM1TO9.PAT", ownDigits);
  device::SetDataDirectory(player);
  device::SetRecordsFallbackDirectory(installed);
  LoadCatPictures();
  LoadDigitPictures();
  EXPECT_TRUE(reported.empty());
  EXPECT_TRUE(Holds(catPictures, 0, installedCat, 0, 4176));
  EXPECT_TRUE(Holds(digitPictures, 0, ownDigits, 0, 6120));
  std::filesystem::remove(installed / "NYAN.PAT");
  LoadCatPictures();  // in neither folder: empty blocks, as anywhere
  EXPECT_TRUE(std::all_of(catPictures.begin(), catPictures.begin() + 4176,
                          [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(player), {}), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(installed), {}), 1);
}

TEST_F(LoadPicturesTest, ALoadLeftByTheFailureHandlerLeavesNoFileOpen) {
  WriteBytes("NYAN.PAT", KnownBytes(4176));
  device::InjectFileFaults(device::FileOperation::read, failure::diskMedia, 1);
  EXPECT_THROW(LoadCatPictures(), FailureStopped);  // as "stop the program" leaves it
  LoadDigitPictures();
  EXPECT_EQ(reported, (std::vector<int16_t>{failure::diskMedia}));  // no 55 for a busy channel
}

}  // namespace
