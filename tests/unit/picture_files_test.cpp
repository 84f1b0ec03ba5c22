// Tests of the picture files: the delivered .PAT files, the tool that builds and renders them, PNG
// files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/png_file.h"

namespace {

namespace fs = std::filesystem;

const fs::path sourceDir = MIRA_SOURCE_DIR;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A grid source of `count` pictures, each `rows` rows of the one row text.
std::string Source(int count, const std::string& row, int rows) {
  std::string text = "# test pictures\n";
  for (int slot = 1; slot <= count; ++slot) {
    text += "picture " + std::to_string(slot) + " " + std::to_string(row.size()) + " " +
            std::to_string(rows) + "\n";
    for (int i = 0; i < rows; ++i) text += row + "\n";
  }
  return text;
}

// A scratch folder per test; pat_tool runs with its stderr kept in a file there.
class PatToolTest : public testing::Test {
 protected:
  void SetUp() override {
    dir =
        fs::temp_directory_path() / ("mira_pat_" + std::to_string(getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "src");
  }
  void TearDown() override { fs::remove_all(dir); }

  // The tool's exit status, or -1 when it did not exit normally (a crash).
  int Run(const std::string& arguments) {
    const std::string command =
        "'" PAT_TOOL "' " + arguments + " >/dev/null 2>'" + (dir / "stderr.txt").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Errors() {
    const std::vector<uint8_t> bytes = ReadBytes(dir / "stderr.txt");
    return {bytes.begin(), bytes.end()};
  }
  std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

  fs::path dir;
};

TEST_F(PatToolTest, BuildReproducesTheDeliveredFiles) {
  ASSERT_EQ(Run("build " + Quoted(sourceDir / "data/pictures") + " " + Quoted(dir)), 0) << Errors();
  for (const char* name : {"NUM1TO9.PAT", "NYAN.PAT"}) {
    const std::vector<uint8_t> built = ReadBytes(dir / name),
                               delivered = ReadBytes(sourceDir / "data" / name);
    EXPECT_TRUE(built == delivered) << name << ": built " << built.size()
                                    << " bytes differ from delivered " << delivered.size();
  }
}

TEST(DeliveredPictures, EverySlotHoldsOneDistinctBlockOfTheGameSize) {
  struct Case {
    const char* name;
    int slots, slotSize, width, height;
  };
  for (const Case& c : {Case{"NUM1TO9.PAT", 9, 680, 32, 32}, Case{"NYAN.PAT", 3, 1392, 48, 48}}) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = ReadBytes(sourceDir / "data" / c.name);
    ASSERT_EQ(bytes.size(), std::size_t(c.slots * c.slotSize));
    std::vector<std::vector<uint8_t>> blocks;
    for (int slot = 0; slot < c.slots; ++slot) {
      const auto start = bytes.begin() + slot * c.slotSize;
      const int width = start[0] | start[1] << 8, height = start[2] | start[3] << 8;
      EXPECT_EQ(width, c.width) << "slot " << slot + 1;
      EXPECT_EQ(height, c.height) << "slot " << slot + 1;
      const int blockSize = 4 + 4 * height * ((width + 7) / 8);
      ASSERT_LE(blockSize, c.slotSize) << "slot " << slot + 1;
      EXPECT_TRUE(
          std::all_of(start + blockSize, start + c.slotSize, [](uint8_t b) { return b == 0; }))
          << "slot " << slot + 1 << " has bytes after its block";
      blocks.emplace_back(start, start + blockSize);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
      for (std::size_t j = i + 1; j < blocks.size(); ++j)
        EXPECT_NE(blocks[i], blocks[j])
            << "slots " << i + 1 << " and " << j + 1 << " hold the same picture";
  }
}

TEST_F(PatToolTest, BuildWritesPlanesByColourBitLeftmostPixelHighest) {
  WriteText(dir / "src/digits.txt", Source(9, "0123456789", 1));
  WriteText(dir / "src/cats.txt", Source(3, "f", 2));
  ASSERT_EQ(Run("build " + Quoted(dir / "src") + " " + Quoted(dir)), 0) << Errors();
  const std::vector<uint8_t> digits = ReadBytes(dir / "NUM1TO9.PAT"),
                             cats = ReadBytes(dir / "NYAN.PAT");
  ASSERT_EQ(digits.size(), 6120u);
  ASSERT_EQ(cats.size(), 4176u);
  // Width 10 takes two bytes per plane; plane k holds bit k of each pixel's index.
  const std::vector<uint8_t> digitBlock = {10,   0,    1,    0,    0x55, 0x40,
                                           0x33, 0x00, 0x0F, 0x00, 0x00, 0xC0};
  for (int slot = 0; slot < 9; ++slot) {
    const auto start = digits.begin() + slot * 680;
    EXPECT_TRUE(std::equal(digitBlock.begin(), digitBlock.end(), start))
        << "digit slot " << slot + 1;
    EXPECT_TRUE(
        std::all_of(start + digitBlock.size(), start + 680, [](uint8_t b) { return b == 0; }));
  }
  const std::vector<uint8_t> catBlock = {1,    0,    2,    0,    0x80, 0x80,
                                         0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  EXPECT_TRUE(std::equal(catBlock.begin(), catBlock.end(), cats.begin() + 2 * 1392));
}

TEST_F(PatToolTest, MalformedSourcesAreRejected) {
  const std::string goodCats = Source(3, "0123", 4);
  struct Case {
    const char* what;
    std::string digits, cats;
  };
  const Case cases[] = {
      {"short row", Source(8, "0123", 4) + "picture 9 4 4\n0123\n012\n0123\n0123\n", goodCats},
      {"not a palette index", Source(9, "012g", 4), goodCats},
      {"a picture missing", Source(8, "0123", 4), goodCats},
      {"rows missing at the end", Source(9, "0123", 4).substr(0, Source(9, "0123", 4).size() - 5),
       goodCats},
      {"slots out of order", "picture 2 1 1\n0\n" + Source(9, "0", 1), goodCats},
      {"bad header", "picture one 4 4\n", goodCats},
      {"digit wider than a cell", Source(9, std::string(33, '1'), 2), goodCats},
      {"cat poses of two sizes", Source(9, "0123", 4),
       Source(2, "0123", 4) + "picture 3 5 4\n01234\n01234\n01234\n01234\n"},
      {"cat larger than its slot", Source(9, "0123", 4), Source(3, std::string(64, '1'), 48)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText(dir / "src/digits.txt", c.digits);
    WriteText(dir / "src/cats.txt", c.cats);
    EXPECT_EQ(Run("build " + Quoted(dir / "src") + " " + Quoted(dir)), 1);
    EXPECT_NE(Errors().find("pat_tool: "), std::string::npos) << Errors();
    EXPECT_FALSE(fs::exists(dir / "NUM1TO9.PAT") || fs::exists(dir / "NYAN.PAT"))
        << "a failed build wrote files";
  }
}

TEST_F(PatToolTest, SheetRendersAnyFileWithoutCrashing) {
  ASSERT_EQ(Run("sheet " + Quoted(sourceDir / "data/NUM1TO9.PAT") + " 680 " +
                Quoted(dir / "digits.png") + " 1"),
            0)
      << Errors();
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  ASSERT_TRUE(png::Read(dir / "digits.png", width, height, rgb));
  EXPECT_EQ(width, 4 + 9 * (32 + 4));
  EXPECT_EQ(height, 4 + 32 + 4);

  std::vector<uint8_t> noise(1000);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 151 + 7);
  const std::vector<std::vector<uint8_t>> garbage = {
      noise,
      {32, 0, 32, 0, 0xFF, 0xFF},         // a 32x32 header cut short by the end of the file
      {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3},  // a header far larger than any slot
      {0, 0, 0, 0, 0xFF, 0xFF, 0xFF},     // an empty block
  };
  for (const std::vector<uint8_t>& bytes : garbage) {
    std::ofstream(dir / "garbage.PAT", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_EQ(Run("sheet " + Quoted(dir / "garbage.PAT") + " 680 " + Quoted(dir / "garbage.png")),
              0)
        << Errors();
    EXPECT_TRUE(png::Read(dir / "garbage.png", width, height, rgb));
  }
  EXPECT_EQ(Run("sheet " + Quoted(dir / "garbage.PAT") + " 0 " + Quoted(dir / "garbage.png")), 1);
  EXPECT_EQ(Run("sheet " + Quoted(dir / "missing.PAT") + " 680 " + Quoted(dir / "garbage.png")), 1);
}

// The scalable icon is the same cat as the PNG icon at the picture's own size: its rectangles
// cover every pixel exactly once, each in the pixel's colour.
TEST_F(PatToolTest, SvgIconPaintsThePngIconsPixels) {
  const std::string cat = Quoted(sourceDir / "data/NYAN.PAT") + " 1392 3 ";
  ASSERT_EQ(Run("icon " + cat + "48 " + Quoted(dir / "cat.png")), 0) << Errors();
  ASSERT_EQ(Run("svg " + cat + Quoted(dir / "cat.svg")), 0) << Errors();
  int width = 0, height = 0;
  std::vector<uint32_t> png;
  ASSERT_TRUE(png::Read(dir / "cat.png", width, height, png));
  const std::vector<uint8_t> bytes = ReadBytes(dir / "cat.svg");
  const std::string svg(bytes.begin(), bytes.end());
  ASSERT_NE(svg.find("viewBox=\"0 0 48 48\""), std::string::npos) << svg.substr(0, 200);
  std::vector<int> painted(png.size(), 0);
  std::vector<uint32_t> colours(png.size(), 0);
  int rects = 0;
  for (std::size_t at = svg.find("<rect "); at != std::string::npos;
       at = svg.find("<rect ", at + 1), ++rects) {
    int x = 0, y = 0, w = 0, h = 0;
    unsigned colour = 0;
    ASSERT_EQ(std::sscanf(svg.c_str() + at,
                          "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#%x\"/>", &x,
                          &y, &w, &h, &colour),
              5)
        << svg.substr(at, 80);
    ASSERT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= width && y + h <= height)
        << svg.substr(at, 80);
    for (int row = y; row < y + h; ++row)
      for (int column = x; column < x + w; ++column) {
        ++painted[std::size_t(row) * width + column];
        colours[std::size_t(row) * width + column] = colour;
      }
  }
  EXPECT_TRUE(std::all_of(painted.begin(), painted.end(), [](int n) { return n == 1; }));
  EXPECT_EQ(colours, png);
  EXPECT_LT(rects, width * height / 2) << "runs of a colour were not joined";
  EXPECT_EQ(Run("svg " + Quoted(dir / "missing.PAT") + " 1392 3 " + Quoted(dir / "no.svg")), 1);
}

// A margin frames the same picture in its corner colour (the maskable icon of the web page).
TEST_F(PatToolTest, IconMarginFramesThePictureInItsCornerColour) {
  const std::string cats = Quoted(sourceDir / "data/NYAN.PAT") + " 1392 3 ";
  ASSERT_EQ(Run("icon " + cats + "48 " + Quoted(dir / "plain.png")), 0) << Errors();
  ASSERT_EQ(Run("icon " + cats + "64 " + Quoted(dir / "framed.png") + " 8"), 0) << Errors();
  int width = 0, height = 0, framedWidth = 0, framedHeight = 0;
  std::vector<uint32_t> plain, framed;
  ASSERT_TRUE(png::Read(dir / "plain.png", width, height, plain));
  ASSERT_TRUE(png::Read(dir / "framed.png", framedWidth, framedHeight, framed));
  ASSERT_EQ(width, 48);
  ASSERT_EQ(framedWidth, 64);
  ASSERT_EQ(framedHeight, 64);
  ASSERT_NE(std::count(plain.begin(), plain.end(), plain[0]), long(plain.size()))
      << "the cat is not one colour";
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool inside = x >= 8 && x < 56 && y >= 8 && y < 56;
      const uint32_t expected = inside ? plain[std::size_t(y - 8) * 48 + x - 8] : plain[0];
      ASSERT_EQ(framed[std::size_t(y) * 64 + x], expected) << x << "," << y;
    }
  for (const char* margin : {"32", "-1", "x"}) {
    EXPECT_EQ(Run("icon " + cats + "64 " + Quoted(dir / "bad.png") + " " + margin), 1) << margin;
    EXPECT_FALSE(fs::exists(dir / "bad.png")) << margin;
  }
}

TEST_F(PatToolTest, PngRoundTripAndFailures) {
  const std::vector<uint32_t> pixels = {0x000000, 0xFFFFFF, 0x123456, 0xFF0000, 0x00FF00, 0x0000FF};
  ASSERT_TRUE(png::Write(dir / "a.png", 3, 2, pixels));
  int width = 0, height = 0;
  std::vector<uint32_t> read;
  ASSERT_TRUE(png::Read(dir / "a.png", width, height, read));
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(read, pixels);

  EXPECT_FALSE(png::Write(dir / "b.png", 2, 2, pixels));  // pixel count does not match the size
  EXPECT_FALSE(png::Write(dir / "b.png", 0, 6, pixels));
  EXPECT_FALSE(png::Write(dir / "no/such/folder/b.png", 3, 2, pixels));
  WriteText(dir / "text.png", "not a picture");
  const fs::path unreadable[] = {dir / "text.png", dir / "missing.png", dir};
  for (const fs::path& path : unreadable) {
    EXPECT_FALSE(png::Read(path, width, height, read)) << path;
    EXPECT_EQ(width, 3) << "a failed read changed the outputs";
  }
}

}  // namespace
