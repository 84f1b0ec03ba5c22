// The how-to-play pages through the real program: the three pages, page turning, the buttons'
// hit areas and closing from any page.
#include <gtest/gtest.h>

#include <set>

#include "tests/scenario/scenario.h"

using namespace scenario;

namespace {

const std::string openHelp = ClickMenu(MenuItem::howToPlay) + Wait(100);
const std::string toHelp = PassCredits() + openHelp;
constexpr const char* nextPage = "click 236 360\n";

struct Line {
  int colour, column;  // column 0: a blank row
  const char* text;
};
using Page = std::vector<Line>;  // rows 3 to 20

const Page pages[3] = {
    {{1, 28, "《やりかたのせつめい》 ﾍﾟｰｼﾞ１"},
     {1, 0, ""},
     {1, 18, "おちてくるブロックをじょうずにうごかして"},
     {1, 18, "１０でわりきれるかず（１０のばいすう）を"},
     {1, 18, "つくるゲームです。"},
     {0, 18, "１０でわりきれるかずがつくれたら，"},
     {0, 18, "ブロックはきえて，てんがふえます。"},
     {0, 0, ""},
     {0, 18, "ブロックがつみかさなって，うえのほうで"},
     {0, 18, "ぶつかったら，ゲームオーバー（おわり）"},
     {0, 18, "です。"},
     {0, 0, ""},
     {0, 18, "とくてんの１ばんから５ばんまでのひとは"},
     {0, 18, "なまえをいれることができます。"},
     {0, 0, ""},
     {0, 18, "また，ルールをかえてあそぶこともできます。"},
     {0, 0, ""},
     {4, 16, "※つぎのページにルールのかえかたがあります。"}},
    {{1, 28, "《やりかたのせつめい》 ﾍﾟｰｼﾞ２"},
     {1, 0, ""},
     {1, 28, "ルールのかえかた"},
     {0, 0, ""},
     {1, 12, "●おちてくるかず（「１から５まで」と「１から９まで」）"},
     {0, 14, "はじめにしたのだんにでてくるかずと，おちてくるかずの"},
     {0, 14, "はんいをきめます。"},
     {0, 0, ""},
     {1, 12, "●とめかた"},
     {0, 14, "スペースキーをおして，おちてくるブロックをとめるか"},
     {0, 14, "どうかをきめます。"},
     {0, 0, ""},
     {1, 12, "●ネコのうごくはやさ"},
     {0, 14, "１０でわりきれるかず（１０のばいすう）ができると，"},
     {0, 14, "ネコがふりむいてくれます。そのときのふりむくうごきの"},
     {0, 14, "はやさをきめます。（かずがおおきいとおそくなります。）"},
     {0, 0, ""},
     {4, 14, "※つぎに，あそびかたをせつめいします。"}},
    {{1, 28, "《やりかたのせつめい》 ﾍﾟｰｼﾞ３"},
     {1, 0, ""},
     {1, 28, "あそびかた"},
     {0, 0, ""},
     {0, 12, "●ブロックは，なにもしないと，どんどんおちて"},
     {0, 14, "きます。"},
     {0, 14, "やじるしキーの「←」と「→」をつかって，"},
     {0, 14, "みぎ，ひだりにうごかしてください。"},
     {0, 0, ""},
     {0, 12, "●スペースキーをおしてとめるようなルールにして"},
     {0, 14, "いるときは，ブロックがしたまでおちないうちに"},
     {0, 14, "スペースキーをおすとブロックがとまります。"},
     {0, 14, "もういちどおすと，うごきだします。"},
     {0, 0, ""},
     {0, 12, "●リターンキーをおすと，ブロックがいちどにしたへ"},
     {0, 14, "おちます。"},
     {1, 0, ""},
     {4, 14, "※せつめいは，これでおわりです。"}},
};

// Text columns of a UTF-8 text: half-width katakana one, other non-ASCII characters two.
int ColumnsOf(const std::string& text) {
  int columns = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    auto byte = static_cast<unsigned char>(text[pos]);
    std::size_t length = byte < 0x80 ? 1 : byte >= 0xE0 ? 3 : 2;
    bool halfWidth = length == 3 && byte == 0xEF &&
                     ((static_cast<unsigned char>(text[pos + 1]) == 0xBD && static_cast<unsigned char>(text[pos + 2]) >= 0xA1) ||
                      static_cast<unsigned char>(text[pos + 1]) == 0xBE);
    columns += length == 1 || halfWidth ? 1 : 2;
    pos += length;
  }
  return columns;
}

// Every row of the page, whole: its text at its column and nothing else anywhere on the row.
void ExpectPage(const std::vector<std::string>& rows, int number) {
  const Page& page = pages[number - 1];
  for (int i = 0; i < 18; ++i) {
    const Line& line = page[i];
    std::string expected = line.column == 0 ? "" : std::string(line.column - 1, ' ') + line.text;
    expected += std::string(80 - ColumnsOf(expected), ' ');
    EXPECT_EQ(rows[3 + i], expected) << "page " << number << ", row " << 3 + i;
  }
}

// The glyph colours of each row are its text colour (0 black, 1 blue, 4 red) on the white box.
void ExpectPageColours(const Shot& shot, int number) {
  const uint32_t textRgb[5] = {0x000000, 0x0000FF, 0, 0, 0xFF0000};
  const Page& page = pages[number - 1];
  for (int i = 0; i < 18; ++i) {
    std::set<uint32_t> colours;
    for (int y = 16 * (2 + i); y < 16 * (3 + i); ++y)
      for (int x = 32; x < 624; ++x)
        if (shot.At(x, y) != PaletteRgb(7)) colours.insert(shot.At(x, y));
    std::set<uint32_t> expected;
    if (page[i].column != 0) expected.insert(textRgb[page[i].colour]);
    EXPECT_EQ(colours, expected) << "page " << number << ", row " << 3 + i;
  }
}

// A face pixel of a button, next to its bevel: colour 13 pressed, 12 raised.
uint32_t FaceOf(const Shot& shot, int frameX0) { return shot.At(frameX0 + 5, 344 + 5); }

TEST(HowToPlay, TheBoxAndTheButtons) {
  DataFolder folder;
  auto result = RunMira(std::string(toHelp) + "shot page1.png\ntext page1.txt\nend\n", folder.Path());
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
    script += std::string(nextPage) + "shot turn" + std::to_string(press) + ".png\ntext turn" + std::to_string(press) + ".txt\n";
  auto result = RunMira(script + "end\n", folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  const int shown[3] = {2, 3, 1};
  for (int press = 1; press <= 3; ++press) {
    SCOPED_TRACE("press " + std::to_string(press));
    ExpectPage(ReadTextRows(folder / ("turn" + std::to_string(press) + ".txt")), shown[press - 1]);
    Shot shot = ReadShot(folder / ("turn" + std::to_string(press) + ".png"));
    ExpectPageColours(shot, shown[press - 1]);
    EXPECT_EQ(FaceOf(shot, 160), PaletteRgb(12));  // raised again after the release
  }
}

TEST(HowToPlay, OnlyTheButtonsHitAreasAct) {
  const struct {
    int x, y;
    bool turns;
  } presses[] = {
      {300, 200, false}, {16, 40, false},  {620, 330, false}, {500, 360, false},  // text box, background
      {167, 360, false}, {305, 360, false}, {236, 351, false}, {236, 377, false}, {160, 344, false},
      {168, 352, true},  {304, 376, true},  {15, 360, false},  {153, 360, false}, {84, 351, false},
  };
  DataFolder folder;
  std::string script = std::string(toHelp) + "shot before.png\n";
  for (std::size_t i = 0; i < std::size(presses); ++i)
    script += "click " + std::to_string(presses[i].x) + " " + std::to_string(presses[i].y) + "\ntext " +
              std::to_string(i) + ".txt\n";
  // Held down on the next-page button: drawn pressed, and the page turns only at the release.
  script += "move 236 360\npress\nwait 50\nshot held.png\ntext held.txt\nrelease\nwait 30\ntext released.txt\nend\n";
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
    script += std::string("move ") + closePoints[page - 1] + "\npress\nwait 50\nshot pressed" + n + ".png\ntext pressed" + n +
              ".txt\nrelease\nwait 100\ntext menu" + n + ".txt\n";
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
