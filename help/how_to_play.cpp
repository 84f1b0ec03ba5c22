// The how-to-play pages: three pages of explanation in a box, turned and closed with two buttons,
// by mouse or by keys.
#include "help/how_to_play.h"

#include <array>
#include <cstdint>
#include <string>

#include "device/mouse.h"
#include "device/screen.h"
#include "screen_kit/frames.h"
#include "screen_kit/key_focus.h"
#include "screen_kit/kit_state.h"
#include "screen_kit/messages.h"
#include "screen_kit/screen_steps.h"
#include "screen_kit/work_area.h"

namespace {

// One row of a page: text colour, the column the text begins at (0 for a blank row), the text.
struct PageRow {
  int16_t colour;
  int16_t column;
  const char* text;
};

constexpr int16_t firstPageRow = 3;
constexpr int pageRows = 18;  // rows 3 to 20
constexpr int16_t fieldColumn = 5;
constexpr std::size_t fieldColumns =
    73;  // every row is written this wide, so a page covers the last
constexpr int pageCount = 3;

using Page = std::array<PageRow, pageRows>;

constexpr std::array<Page, pageCount> pages = {{
    {{
        {1, 28, "《やりかたのせつめい》 ﾍﾟｰｼﾞ１"},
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
        {4, 16, "※つぎのページにルールのかえかたがあります。"},
    }},
    {{
        {1, 28, "《やりかたのせつめい》 ﾍﾟｰｼﾞ２"},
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
        {4, 14, "※つぎに，あそびかたをせつめいします。"},
    }},
    {{
        {1, 28, "《やりかたのせつめい》 ﾍﾟｰｼﾞ３"},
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
        {4, 14, "※せつめいは，これでおわりです。"},
    }},
}};

// The row as one 73-column field from column 5: blanks, the text at its column, blanks. A byte
// of CP932 is one column, so the field is 73 bytes.
std::string PageField(const PageRow& row) {
  std::string field;
  if (row.column != 0)
    field.assign(static_cast<std::size_t>(row.column - fieldColumn), ' ') += Text(row.text);
  field.resize(fieldColumns, ' ');
  return field;
}

void WritePage(int number) {
  const Page& page = pages[number - 1];
  for (int i = 0; i < pageRows; ++i) {
    SetTextColor(page[i].colour);
    MoveTextCursor(static_cast<int16_t>(firstPageRow + i), fieldColumn);
    PrintText(PageField(page[i]), true);
  }
}

// The page counter starts at 0, so the first call shows page 1; after page 3 comes page 1.
void ShowNextPage(int& pageNumber) {
  pageNumber = pageNumber % pageCount + 1;
  WritePage(pageNumber);
}

constexpr int16_t buttonRow = 23;
constexpr int16_t nextButtonColumn = 22, closeButtonColumn = 3, buttonColumns = 16;

bool OnButtonRow(int y) { return 352 <= y && y <= 376; }

}  // namespace

void HowToPlay() {
  ClearWorkArea(kitState.workAreaColour);
  DrawBox(7, 29, 631, 339, 0);
  PaintArea(16, 40, 7, 0);
  // Colour 0, which the menu's selection box leaves set, made explicit.
  SetTextColor(0);
  DrawFrame(buttonRow, nextButtonColumn, 1, buttonColumns, 1);
  MoveTextCursor(buttonRow, nextButtonColumn);
  PrintText(Text(" つぎのページへ "), true);
  DrawFrame(buttonRow, closeButtonColumn, 1, buttonColumns, 1);
  MoveTextCursor(buttonRow, closeButtonColumn);
  PrintText(Text("　 み ま し た　"), true);
  int pageNumber = 0;
  ShowNextPage(pageNumber);
  MouseReset();
  MouseSetPosition(320, 260);
  MouseShowCursor();

  // The buttons as they stand, left to right; the highlight appears on つぎのページへ.
  enum : int { closeButton, nextButton };
  KeyFocus focus({{buttonRow, closeButtonColumn, 1, buttonColumns},
                  {buttonRow, nextButtonColumn, 1, buttonColumns}},
                 nextButton);
  focus.EscapeGoesBack();

  for (;;) {
    int16_t y = 0, x = 0;
    bool left = false, right = false;
    MouseGetState(y, x, left, right);
    // The hit areas lie inside the frames: 8 pixels short of their left edges, 8 of their tops.
    int pressed = KeyFocus::none;
    if (left && OnButtonRow(y) && 168 <= x && x <= 304) pressed = nextButton;
    if (left && OnButtonRow(y) && 16 <= x && x <= 152) pressed = closeButton;
    const bool byKey = pressed == KeyFocus::none && !left;
    if (byKey) {
      pressed = focus.TakeKey();
      if (pressed == KeyFocus::back) pressed = closeButton;  // Esc closes as みました does
    } else {
      focus.Hide();
    }
    if (pressed == nextButton) {
      MouseHideCursor();
      DrawFrame(buttonRow, nextButtonColumn, 1, buttonColumns, -1);
      WaitForLeftButtonUp();
      DrawFrame(buttonRow, nextButtonColumn, 1, buttonColumns, 1);
      ShowNextPage(pageNumber);
      MouseShowCursor();
      if (byKey) focus.Refresh();
    }
    if (pressed == closeButton) {
      MouseHideCursor();
      DrawFrame(buttonRow, closeButtonColumn, 1, buttonColumns, -1);
      WaitForLeftButtonUp();
      // The button stays drawn pressed until the menu clears the work area.
      MouseReset();
      MouseHideCursor();
      MouseReset();
      return;
    }
  }
}
