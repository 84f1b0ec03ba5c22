// The how-to-play pages through the real program: the three pages against their golden files,
// page turning, the buttons' hit areas and closing from any page.
#include <gtest/gtest.h>

#include <fstream>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scenario/scenario.h"

using namespace scenario;
namespace fs = std::filesystem;

namespace {

const std::string openHelp = ClickMenu(MenuItem::howToPlay) + Wait(100);
const std::string toHelp = PassCredits() + openHelp;
constexpr const char* nextPage = "click 236 360\n";

// The pages as stored: golden/how_to_play_page<n>.txt, the text dump of page n, and
// golden/how_to_play_page<n>_colours.txt, the glyph colours of its rows 3 to 20.
std::string PageDumpName(int number) {
  return "how_to_play_page" + std::to_string(number) + ".txt";
}
std::string PageColoursName(int number) {
  return "how_to_play_page" + std::to_string(number) + "_colours.txt";
}

// The glyph colours of rows 3 to 20 of a shot: every colour on the white box but its white.
using RowColours = std::vector<std::set<uint32_t>>;  // by row, 0 to 20
RowColours ColoursOfRows(const Shot& shot) {
  RowColours colours(21);
  for (int row = 3; row <= 20; ++row)
    for (int y = 16 * (row - 1); y < 16 * row; ++y)
      for (int x = 32; x < 624; ++x)
        if (shot.At(x, y) != PaletteRgb(7)) colours[row].insert(shot.At(x, y));
  return colours;
}

RowColours GoldenColours(int number) {
  RowColours colours(21);
  std::istringstream in(ReadFile(GoldenFile(PageColoursName(number))));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int row = 0;
    fields >> row;
    for (std::string hex; fields >> hex;)
      colours.at(row).insert(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
  }
  return colours;
}

// Stores page n as the program showed it (tests/scenario/update_goldens.sh).
void StorePage(int number, const fs::path& dump, const Shot& shot) {
  fs::copy_file(dump, GoldenFile(PageDumpName(number)), fs::copy_options::overwrite_existing);
  std::ofstream out(GoldenFile(PageColoursName(number)));
  out << "# The glyph colours of rows 3 to 20 of how-to-play page " << number
      << ": the row, then each colour as RGB.\n";
  const RowColours colours = ColoursOfRows(shot);
  for (int row = 3; row <= 20; ++row) {
    out << row;
    for (uint32_t rgb : colours[row])
      out << ' ' << std::hex << std::setw(6) << std::setfill('0') << rgb << std::dec;
    out << '\n';
  }
}

// Rows 3 to 20 of the page, whole, as stored.
void ExpectPage(const std::vector<std::string>& rows, int number) {
  const std::vector<std::string> golden = ReadTextRows(GoldenFile(PageDumpName(number)));
  ASSERT_EQ(golden.size(), 26u) << PageDumpName(number);
  ASSERT_GE(rows.size(), 21u) << "page " << number;
  for (int row = 3; row <= 20; ++row)
    EXPECT_EQ(rows[row], golden[row]) << "page " << number << ", row " << row;
}

// The glyph colours of each row (black, blue or red on the white box), as stored.
void ExpectPageColours(const Shot& shot, int number) {
  ASSERT_TRUE(fs::exists(GoldenFile(PageColoursName(number)))) << PageColoursName(number);
  const RowColours seen = ColoursOfRows(shot), golden = GoldenColours(number);
  for (int row = 3; row <= 20; ++row)
    EXPECT_EQ(seen[row], golden[row]) << "page " << number << ", row " << row;
}

// A face pixel of a button, next to its bevel: colour 13 pressed, 12 raised.
uint32_t FaceOf(const Shot& shot, int frameX0) { return shot.At(frameX0 + 5, 344 + 5); }

TEST(HowToPlay, TheBoxAndTheButtons) {
  DataFolder folder;
  auto result =
      RunMira(std::string(toHelp) + "shot page1.png\ntext page1.txt\nend\n", folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  Shot shot = ReadShot(folder / "page1.png");
  ASSERT_EQ(shot.width, 640);
  EXPECT_EQ(shot.At(7, 29), PaletteRgb(0));  // the box's outline, white inside
  EXPECT_EQ(shot.At(631, 339), PaletteRgb(0));
  EXPECT_EQ(shot.At(8, 30), PaletteRgb(7));
  EXPECT_EQ(shot.At(630, 338), PaletteRgb(7));
  EXPECT_EQ(shot.At(6, 29), PaletteRgb(11));
  EXPECT_EQ(shot.At(632, 340), PaletteRgb(11));
  for (int frameX0 : {8, 160}) {  // both raised: black outline, colour 12 face
    EXPECT_EQ(shot.At(frameX0, 344), PaletteRgb(0));
    EXPECT_EQ(FaceOf(shot, frameX0), PaletteRgb(12));
  }
  EXPECT_EQ(shot.At(152, 376), PaletteRgb(0));
  EXPECT_EQ(shot.At(304, 376), PaletteRgb(0));
  auto rows = ReadTextRows(folder / "page1.txt");
  EXPECT_EQ(TextAt(rows, 23, 22, 16), " つぎのページへ ");
  EXPECT_EQ(TextAt(rows, 23, 3, 16), "　 み ま し た　");
  ExpectPage(rows, 1);
  ExpectPageColours(shot, 1);
}

TEST(HowToPlay, PagesTurnOneTwoThreeOneAndCoverThePageBefore) {
  DataFolder folder;
  std::string script = std::string(toHelp);
  for (int press = 1; press <= 3; ++press)
    script += std::string(nextPage) + "shot turn" + std::to_string(press) + ".png\ntext turn" +
              std::to_string(press) + ".txt\n";
  auto result = RunMira(script + "end\n", folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  const int shown[3] = {2, 3, 1};
  for (int press = 1; press <= 3; ++press) {
    SCOPED_TRACE("press " + std::to_string(press));
    const fs::path dump = folder / ("turn" + std::to_string(press) + ".txt");
    Shot shot = ReadShot(folder / ("turn" + std::to_string(press) + ".png"));
    if (UpdatingGoldens()) StorePage(shown[press - 1], dump, shot);
    ExpectPage(ReadTextRows(dump), shown[press - 1]);
    ExpectPageColours(shot, shown[press - 1]);
    EXPECT_EQ(FaceOf(shot, 160), PaletteRgb(12));  // raised again after the release
  }
}

TEST(HowToPlay, OnlyTheButtonsHitAreasAct) {
  const struct {
    int x, y;
    bool turns;
  } presses[] = {
      {300, 200, false},
      {16, 40, false},
      {620, 330, false},
      {500, 360, false},  // text box,
                          // background
      {167, 360, false},
      {305, 360, false},
      {236, 351, false},
      {236, 377, false},
      {160, 344, false},
      {168, 352, true},
      {304, 376, true},
      {15, 360, false},
      {153, 360, false},
      {84, 351, false},
  };
  DataFolder folder;
  std::string script = std::string(toHelp) + "shot before.png\n";
  for (std::size_t i = 0; i < std::size(presses); ++i)
    script += "click " + std::to_string(presses[i].x) + " " + std::to_string(presses[i].y) +
              "\ntext " + std::to_string(i) + ".txt\n";
  // Held down on the next-page button: drawn pressed, and the page turns only at the release.
  script +=
      "move 236 360\npress\nwait 50\nshot held.png\ntext held.txt\nrelease\nwait 30\ntext released.txt\nend\n";
  auto result = RunMira(script, folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  int page = 1;
  for (std::size_t i = 0; i < std::size(presses); ++i) {
    if (presses[i].turns) page = page % 3 + 1;
    SCOPED_TRACE("press at " + std::to_string(presses[i].x) + "," + std::to_string(presses[i].y));
    ExpectPage(ReadTextRows(folder / (std::to_string(i) + ".txt")), page);
  }
  Shot held = ReadShot(folder / "held.png");
  EXPECT_EQ(FaceOf(held, 160), PaletteRgb(13));
  EXPECT_EQ(held.At(160, 344), PaletteRgb(3));
  ExpectPage(ReadTextRows(folder / "held.txt"), page);
  ExpectPage(ReadTextRows(folder / "released.txt"), page % 3 + 1);
}

TEST(HowToPlay, TheCloseButtonWorksOnEveryPage) {
  DataFolder folder;
  std::string script;
  // Closed on page 1, 2 and 3, at corners of the hit area, and opened again each time at page 1.
  const char* closePoints[3] = {"16 352", "152 376", "84 360"};
  for (int page = 1; page <= 3; ++page) {
    const std::string n = std::to_string(page);
    script += page == 1 ? toHelp : openHelp;
    script += "text open" + n + ".txt\n";
    for (int turn = 1; turn < page; ++turn) script += nextPage;
    script += std::string("move ") + closePoints[page - 1] + "\npress\nwait 50\nshot pressed" + n +
              ".png\ntext pressed" + n + ".txt\nrelease\nwait 100\ntext menu" + n + ".txt\n";
  }
  auto result = RunMira(script + "end\n", folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  for (int page = 1; page <= 3; ++page) {
    const std::string n = std::to_string(page);
    SCOPED_TRACE("page " + n);
    ExpectPage(ReadTextRows(folder / ("open" + n + ".txt")), 1);
    // Drawn pressed while held; the screen is left at the release.
    EXPECT_EQ(FaceOf(ReadShot(folder / ("pressed" + n + ".png")), 8), PaletteRgb(13));
    ExpectPage(ReadTextRows(folder / ("pressed" + n + ".txt")), page);
    auto menu = ReadTextRows(folder / ("menu" + n + ".txt"));
    EXPECT_EQ(MenuHeading(menu), menuHeading);
    EXPECT_EQ(TextAt(menu, 3, 1, 80), std::string(80, ' '));  // the page is gone
  }
}

}  // namespace
