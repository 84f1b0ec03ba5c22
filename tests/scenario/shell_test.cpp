// The shell through the real program: credits, menu, STOP restarts, the error dialog, the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/scenario/scenario.h"

using namespace scenario;
namespace fs = std::filesystem;

namespace {

constexpr int catX = 180, catY = 180;

// A cat of three 48 x 48 poses, each in its own pattern of colours, for data folders that have
// no delivered "NYAN.PAT"; a delivered one is used as it is.
void EnsureCatPictures(const DataFolder& folder) {
  if (fs::exists(folder / "NYAN.PAT")) return;
  std::string file(3 * 1392, '\0');
  for (int pose = 1; pose <= 3; ++pose) {
    std::string block = {48, 0, 48, 0};
    for (int y = 0; y < 48; ++y)
      for (int plane = 0; plane < 4; ++plane)
        for (int byte = 0; byte < 6; ++byte)
          block += static_cast<char>(0x11 * (pose + plane) + 3 * y + byte);
    file.replace(std::size_t(pose - 1) * 1392, block.size(), block);
  }
  std::ofstream(folder / "NYAN.PAT", std::ios::binary) << file;
}

// Every pixel of cat pose `pose`, as the folder's "NYAN.PAT" holds it, shown at (180, 180).
void ExpectCatPose(const Shot& shot, const DataFolder& folder, int pose) {
  const std::string file = ReadFile(folder / "NYAN.PAT");
  const auto* block = reinterpret_cast<const uint8_t*>(file.data()) + (pose - 1) * 1392;
  const int width = block[0] | block[1] << 8, height = block[2] | block[3] << 8,
            bytes = (width + 7) / 8;
  ASSERT_GT(width * height, 0);
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = block + 4 + 4 * bytes * y;
    for (int x = 0; x < width; ++x) {
      int colour = 0;
      for (int plane = 0; plane < 4; ++plane)
        colour |= (row[plane * bytes + x / 8] >> (7 - x % 8) & 1) << plane;
      wrong += shot.At(catX + x, catY + y) != PaletteRgb(colour);
    }
  }
  EXPECT_EQ(wrong, 0) << "pose " << pose;
}

bool AnyPixelIn(const Shot& shot, int x0, int y0, int x1, int y1, uint32_t rgb) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (shot.At(x, y) == rgb) return true;
  return false;
}

const std::string menuEnd = "　　 お　し　ま　い　　 ";

TEST(Shell, CreditsTurnTheCatUntilAKeyThenTheMenuEndsTheProgram) {
  DataFolder folder;
  EnsureCatPictures(folder);
  // The key typed before the first cycle is taken by its first poll and lost. The cat rests
  // until the seconds have changed twice (at 2.0 s, not yet at 1.0 s), turns three times
  // showing pose 2 and pose 3 for 500 polls (0.1 s) each, and is back at rest at 2.6 s.
  auto result = RunMira(
      std::string("key a\nwait 300\nshot credits.png\ntext credits.txt\n") +
          "wait 750\nshot at1050.png\nwait 1045\nshot at2095.png\nwait 10\nshot at2105.png\n"
          "wait 445\nshot at2550.png\nwait 100\nshot at2650.png\n"
          "key space\nwait 500\nshot menu.png\ntext menu.txt\n" +
          ClickMenu(MenuItem::end) + "wait 500\ntext never.txt\n",
      folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_FALSE(fs::exists(folder / "never.txt"));  // the program ended itself at "the end"

  auto credits = ReadTextRows(folder / "credits.txt");
  EXPECT_EQ(TextAt(credits, 13, 38, 24), "ミラ復刻プロジェクト制作");
  EXPECT_EQ(TextAt(credits, 15, 45, 18), "Remade in C++20 on");
  EXPECT_EQ(TextAt(credits, 16, 46, 17), "GNU/Linux in 2026");
  EXPECT_EQ(CreditsPrompt(credits), creditsPrompt);
  EXPECT_EQ(TextAt(credits, 1, 1, 80), std::string(80, ' '));  // no title bar before the first menu

  Shot shot = ReadShot(folder / "credits.png");
  ASSERT_EQ(shot.width, 640);
  struct Probe {
    int x, y, colour;
    const char* what;
  };
  const Probe probes[] = {
      {5, 100, 11, "work area"},
      {80, 104, 3, "panel outline"},
      {576, 328, 3, "panel outline"},
      {82, 200, 14, "panel light edge"},
      {574, 200, 7, "panel dark edge"},
      {88, 200, 13, "panel face"},
      {96, 110, 13, "panel face"},
      {96, 120, 11, "inner fill"},
      {97, 200, 11, "inner fill"},
      {98, 200, 13, "inner box"},
      {550, 300, 13, "inner box"},
      {288, 184, 0, "plate outline"},
      {292, 188, 12, "plate face"},
      {290, 200, 7, "plate light edge"},
      {502, 200, 14, "plate dark edge"},
      {130, 204, 11, "outside the rings"},
      {139, 204, 10, "outer ring"},
      {204, 152, 10, "outer ring"},
      {146, 204, 4, "thin ring"},
      {204, 158, 4, "thin ring"},
      {160, 204, 1, "disc"},
      {204, 170, 1, "disc"},
      {250, 204, 1, "disc"},
  };
  for (const Probe& probe : probes)
    EXPECT_EQ(shot.At(probe.x, probe.y), PaletteRgb(probe.colour))
        << probe.what << " at " << probe.x << "," << probe.y;
  EXPECT_TRUE(AnyPixelIn(shot, 296, 192, 487, 207, 0x000000));  // the name line in black
  EXPECT_TRUE(AnyPixelIn(shot, 232, 288, 439, 303, 0xFF0000));  // the prompt in red
  ExpectCatPose(shot, folder, 1);
  const std::pair<const char*, int> poses[] = {{"at1050.png", 1},
                                               {"at2095.png", 2},
                                               {"at2105.png", 3},
                                               {"at2550.png", 3},
                                               {"at2650.png", 1}};
  for (const auto& [file, pose] : poses) {
    SCOPED_TRACE(file);
    ExpectCatPose(ReadShot(folder / file), folder, pose);
  }

  auto menu = ReadTextRows(folder / "menu.txt");
  EXPECT_EQ(TitleText(menu), titleText);
  EXPECT_EQ(MenuHeading(menu), menuHeading);
  EXPECT_EQ(TextAt(menu, 15, 29, 24), menuEnd);
  EXPECT_EQ(CreditsPrompt(menu), std::string(26, ' '));
  Shot menuShot = ReadShot(folder / "menu.png");
  EXPECT_EQ(menuShot.At(208, 88), PaletteRgb(3));  // the box on (208,88)-(432,256)
  EXPECT_EQ(menuShot.At(432, 256), PaletteRgb(3));
  EXPECT_EQ(menuShot.At(207, 88), PaletteRgb(11));
  EXPECT_EQ(menuShot.At(433, 256), PaletteRgb(11));
  EXPECT_EQ(menuShot.At(432, 257), PaletteRgb(11));
  EXPECT_EQ(menuShot.At(180, 180), PaletteRgb(11));  // the credits are gone
}

TEST(Shell, StopDuringCreditsAndMenuGoesBackToTheCreditsAndAPressInTheDialogIsKept) {
  DataFolder folder;
  EnsureCatPictures(folder);
  const std::string stopDialogLeft = ClickBox(BoxButton::second);  // もとにもどします
  auto result =
      RunMira(std::string("wait 300\nkey stop\nwait 300\ntext stop1.txt\n") + stopDialogLeft +
                  "wait 300\ntext credits1.txt\nkey space\nwait 500\ntext menu1.txt\n"
                  "key stop\nwait 300\ntext stop2.txt\nkey stop\n" +
                  stopDialogLeft + "wait 300\ntext stop3.txt\nshot stop3.png\n" + stopDialogLeft +
                  "wait 300\ntext credits2.txt\nkey space\nwait 500\ntext menu2.txt\nend\n",
              folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  struct Expected {
    const char* dump;
    int row, column, columns;
    std::string text;
  };
  const Expected screens[] = {
      {"stop1.txt", 10, 30, 24, stopHeading},
      {"stop1.txt", 14, 30, 24, "　　もとにもどします    "},
      {"credits1.txt", 19, 30, 26, creditsPrompt},
      {"menu1.txt", 7, 29, 24, menuHeading},
      {"stop2.txt", 10, 30, 24, stopHeading},
      {"stop3.txt", 10, 30, 24, stopHeading},
      {"credits2.txt", 19, 30, 26, creditsPrompt},
      {"menu2.txt", 7, 29, 24, menuHeading},
      {"menu2.txt", 1, 28, 24, titleText},
  };
  for (const Expected& e : screens)
    EXPECT_EQ(TextAt(ReadTextRows(folder / e.dump), e.row, e.column, e.columns), e.text) << e.dump;
  // The STOP press made while the dialog was up opened it afresh: its second button is raised
  // again (face colour 12), not left pressed (13) by the click.
  EXPECT_EQ(ReadShot(folder / "stop3.png").At(229, 205), PaletteRgb(12));
}

TEST(Shell, MissingDataFileShowsNotFoundAndARetryAfterPuttingItBackGoesOn) {
  DataFolder folder;
  EnsureCatPictures(folder);
  const fs::path keep = folder / "mira.dat.kept";
  fs::rename(folder / "mira.dat", keep);

  LiveSession mira(folder.Path());
  ASSERT_TRUE(mira.Run("wait 300\nkey space\nwait 300\ntext error1.txt\nshot error1.png\n"));
  auto error = ReadTextRows(folder / "error1.txt");
  EXPECT_EQ(DialogHeading(error), notFoundHeading);
  EXPECT_EQ(TextAt(error, 12, 30, 24), "　　　 再　試　行       ");
  EXPECT_EQ(TextAt(error, 14, 30, 24), "　　プログラムの停止    ");
  Shot shot = ReadShot(folder / "error1.png");
  EXPECT_EQ(shot.At(5, 100), PaletteRgb(1));    // the error dialog clears the work area to colour 1
  EXPECT_EQ(shot.At(216, 136), PaletteRgb(3));  // its box at row 10, column 30

  // Without the file a retry fails again; with it back the start-up goes on to the menu.
  ASSERT_TRUE(mira.Run(ClickBox(BoxButton::first) + "wait 300\ntext error2.txt\n"));
  EXPECT_EQ(DialogHeading(ReadTextRows(folder / "error2.txt")), notFoundHeading);
  fs::copy_file(keep, folder / "mira.dat");
  ASSERT_TRUE(mira.Run(ClickBox(BoxButton::first) + "wait 500\ntext menu.txt\nshot menu.png\n"));
  auto menu = ReadTextRows(folder / "menu.txt");
  EXPECT_EQ(MenuHeading(menu), menuHeading);
  EXPECT_EQ(TitleText(menu), titleText);
  EXPECT_EQ(ReadShot(folder / "menu.png").At(5, 100), PaletteRgb(11));
  EXPECT_EQ(mira.End(), 0);
}

TEST(Shell, OtherFailuresShowTheGenericHeadingAndStoppingEndsTheProgram) {
  struct Case {
    const char* what;
    bool removeCat;
    const char* beforeTheKey;
  };
  // A read fault before the data file is read (the first digit record), and the empty block of
  // a missing cat picture, which PutImage refuses with code 5.
  const Case cases[] = {{"code 57", false, "fail read 57\n"}, {"missing NYAN.PAT", true, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataFolder folder;
    if (c.removeCat) {
      fs::remove(folder / "NYAN.PAT");
    } else {
      EnsureCatPictures(folder);
    }
    auto result = RunMira(std::string("wait 300\n") + c.beforeTheKey +
                              "key space\nwait 300\ntext error.txt\n" +
                              ClickBox(BoxButton::second) + "wait 300\ntext never.txt\n",
                          folder.Path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(DialogHeading(ReadTextRows(folder / "error.txt")), genericHeading);
    EXPECT_FALSE(fs::exists(folder / "never.txt"));
  }
}

}  // namespace
