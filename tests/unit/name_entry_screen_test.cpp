// The name keyboard screen driven by a scripted mouse and keyboard: returned names, beeps, presses,
// texts and the keyboard's highlight.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/beeper.h"
#include "device/cp932.h"
#include "device/input.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/quiet_backend.h"
#include "device/screen.h"
#include "game/name_entry.h"
#include "host/png_file.h"
#include "screen_kit/palette.h"
#include "tests/support/machine_test.h"

namespace {

using device::input::MouseButton;

struct Snapshot {
  std::vector<uint8_t> pixels;
  std::string text;  // the text plane as TextDump gives it
  decltype(device::ScreenState::text) cells;
  int64_t beeps;
};

// Centres of the keys and buttons.
constexpr int KeyX(int column) { return 144 + 32 * column; }
constexpr int KeyY(int row) { return 120 + 32 * row; }
constexpr int buttonX = 576, finishY = 88, deleteY = 152, startOverY = 200;

class NameEntryScreenTest : public MachineTest {
 protected:
  int64_t atMillis = 20;
  std::vector<Snapshot> shots;
  int64_t beepsBefore = 0;
  int resetsBefore = 0;

  void SetUp() override {
    MachineTest::SetUp();
    ASSERT_TRUE(MouseAvailable());  // as at start-up; its driver call counts as a reset
    resetsBefore = device::MouseStats().calls[0];
    ResetScreen(1);
    ClearScreen(ClearKind::all);
    SetPalette();
    beepsBefore = device::BeepCount();
  }

  // Scripting: each step comes afterMillis after the one before.
  void Then(int64_t afterMillis, std::function<void()> action) {
    atMillis += afterMillis;
    backend.At(atMillis * 1000, std::move(action));
  }
  void Move(int x, int y) {
    Then(10, [x, y] { device::input::PointerMoved(x, y); });
  }
  void Press(MouseButton button = MouseButton::left) {
    Then(10, [button] { device::input::PointerButton(button, true); });
  }
  void Release(MouseButton button = MouseButton::left) {
    Then(30, [button] { device::input::PointerButton(button, false); });
  }
  void Click(int x, int y) {
    Move(x, y);
    Press();
    Release();
  }
  // Keys typed one after another, 10 ms apart.
  void Type(const std::vector<std::string_view>& keys) {
    for (std::string_view code : keys) Then(10, [code] { device::input::KeyTyped(code); });
  }
  void TypeLetters(std::string_view letters) {
    for (std::size_t i = 0; i < letters.size(); ++i) Type({letters.substr(i, 1)});
  }
  void Shot() {
    Then(30, [this] {
      const auto& screen = device::Screen();
      shots.push_back(
          {{screen.pixels.begin(), screen.pixels.end()}, device::TextDump(), screen.text, Beeps()});
    });
  }

  int64_t Beeps() const { return device::BeepCount() - beepsBefore; }
  static int Pixel(const Snapshot& shot, int x, int y) {
    return shot.pixels[y * screen::width + x];
  }
  // The characters of text cells (row, column) onwards, in UTF-8; a blank cell gives a blank.
  static std::string TextAt(const decltype(device::ScreenState::text)& cells, int row, int column,
                            int columns) {
    std::string text;
    for (int c = column; c < column + columns; ++c) {
      const device::TextCell& cell = cells[(row - 1) * screen::textColumns + c - 1];
      using Kind = device::TextCell::Kind;
      if (cell.kind == Kind::wideLeft)
        text += {static_cast<char>(cell.code >> 8), static_cast<char>(cell.code & 0xFF)};
      if (cell.kind == Kind::single) text += static_cast<char>(cell.code);
      if (cell.kind == Kind::blank) text += ' ';
    }
    return cp932::ToUtf8(text);
  }
  static std::string NameField(const Snapshot& shot) { return TextAt(shot.cells, 5, 30, 16); }

  // The frame a spot of the highlight lies on: a key, or a button at the right.
  struct Frame {
    int x0, y0, x1, y1;
  };
  static constexpr Frame KeyFrame(int row, int column) {
    return {128 + 32 * column, 104 + 32 * row, 160 + 32 * column, 136 + 32 * row};
  }
  static constexpr Frame ButtonFrame(int centreY) { return {528, centreY - 16, 624, centreY + 16}; }
  // The highlight: a purple double outline around a light face.
  static bool Lit(const Snapshot& shot, Frame frame) {
    return Pixel(shot, frame.x0, frame.y0) == 5 && Pixel(shot, frame.x1 - 1, frame.y1 - 1) == 5 &&
           Pixel(shot, frame.x0 + 6, frame.y0 + 6) == 4;
  }
  // The pixels where two shots differ all lie in this frame (which may be none).
  static bool DifferOnlyIn(const Snapshot& a, const Snapshot& b, Frame frame) {
    for (int y = 0; y < screen::height; ++y)
      for (int x = 0; x < screen::width; ++x)
        if (Pixel(a, x, y) != Pixel(b, x, y) &&
            !(frame.x0 <= x && x <= frame.x1 && frame.y0 <= y && y <= frame.y1))
          return false;
    return true;
  }
};

TEST_F(NameEntryScreenTest, ComposesWithModifiersDeleteAndStartOverAndReturnsTheName) {
  Click(KeyX(9), KeyY(0));   // か
  Click(KeyX(10), KeyY(0));  // あ
  Click(buttonX, deleteY);
  Click(KeyX(0), KeyY(1));  // ゛
  Shot();
  Click(buttonX, startOverY);
  Shot();
  Click(KeyX(5), KeyY(0));  // は
  Click(KeyX(0), KeyY(2));  // ゜
  Click(buttonX, finishY);

  const std::string name = NameEntry();
  EXPECT_EQ(cp932::ToUtf8(name), "ぱ");
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(NameField(shots[0]), "が              ");
  EXPECT_EQ(shots[0].beeps, 4);  // か, あ, the delete, ゛
  EXPECT_EQ(NameField(shots[1]), std::string(16, ' '));
  EXPECT_EQ(shots[1].beeps, 4);  // starting over is silent
  EXPECT_EQ(Beeps(), 6);

  // The name is yellow; the screen stays with the finish button pressed, the cursor hidden.
  const auto& screen = device::Screen();
  EXPECT_EQ(screen.text[4 * screen::textColumns + 29].colour, 6);
  EXPECT_EQ(screen.pixels[90 * screen::width + 600], 13);
  EXPECT_FALSE(device::PointerVisible());
  EXPECT_EQ(device::MouseStats().calls[0] - resetsBefore,
            2);  // the driver reset at set-up and on leaving

  std::vector<uint32_t> rgb(screen::width * screen::height);
  device::ComposeFrame(std::span<uint32_t, screen::width * screen::height>(rgb.data(), rgb.size()));
  EXPECT_TRUE(png::Write(MIRA_BINARY_DIR "/name_keyboard.png", screen::width, screen::height, rgb));
}

TEST_F(NameEntryScreenTest, ButtonsKeysAndInputsThatMustNotChangeTheName) {
  Shot();                  // 0: as set up
  Move(buttonX, finishY);  // finish with an empty name: down, then up again
  Press();
  Shot();  // 1
  Release();
  Shot();                  // 2
  Move(buttonX, deleteY);  // delete with an empty name: no reaction at all
  Press();
  Shot();  // 3
  Release();
  Move(buttonX, startOverY);  // start over reacts even with an empty name
  Press();
  Shot();  // 4
  Release();
  Shot();                  // 5
  Move(KeyX(1), KeyY(1));  // an empty key
  Press();
  Shot();  // 6
  Release();
  Click(KeyX(0), KeyY(1));  // ゛ with an empty name
  Shot();                   // 7
  Then(10, [] {             // keys that mean nothing here
    device::input::KeyTyped("1");
    device::input::KeyTyped(key::escape);
    device::input::KeyTyped(key::insert);
  });
  Move(KeyX(10), KeyY(0));  // the right button on あ
  Press(MouseButton::right);
  Shot();  // 8
  Release(MouseButton::right);
  Move(40, 300);  // a press held down off the keys and moved onto あ acts on あ
  Press();
  Move(KeyX(10), KeyY(0));
  Shot();  // 9
  Release();
  Click(buttonX, finishY);

  const std::string name = NameEntry();
  EXPECT_EQ(cp932::ToUtf8(name), "あ");
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(ReadKey(), "");  // the typed keys were taken
  ASSERT_EQ(shots.size(), 10u);
  const Snapshot& setUp = shots[0];
  EXPECT_EQ(TextAt(setUp.cells, 3, 20, 32), "８もじまでで、なまえをきめます。");
  EXPECT_EQ(TextAt(setUp.cells, 6, 68, 10), " できたよ ");
  EXPECT_EQ(TextAt(setUp.cells, 8, 18, 42), "ん  わ  ら  や  ま  は  な  た  さ  か  あ");
  EXPECT_EQ(TextAt(setUp.cells, 16, 18, 42), "★  を  ろ  よ  も  ほ  の  と  そ  こ  お");
  struct Spot {
    int x, y, colour;
  };
  const Spot spots[] = {
      {128, 104, 0}, {480, 264, 0}, {140, 110, 12}, {481, 200, 11},  // key frames and faces
      {522, 66, 1},  {631, 109, 1}, {600, 90, 12},  // the finish button on its fill
      {228, 60, 13}, {229, 61, 0},  {363, 83, 0},   // the name field
      {38, 276, 3},  {568, 384, 3}, {39, 277, 9},   {567, 383, 9},  {37, 276, 11},  // the hint box
  };
  for (const Spot& spot : spots)
    EXPECT_EQ(Pixel(setUp, spot.x, spot.y), spot.colour) << spot.x << "," << spot.y;
  EXPECT_EQ(Pixel(shots[1], 600, 90), 13);
  for (int i : {2, 3, 5, 6, 7, 8}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shots[i].pixels, setUp.pixels);
    EXPECT_EQ(shots[i].text, setUp.text);
    EXPECT_EQ(shots[i].beeps, 0);
  }
  EXPECT_EQ(Pixel(shots[4], 600, 200), 13);
  EXPECT_EQ(shots[4].text, setUp.text);
  EXPECT_EQ(NameField(shots[9]), "あ              ");
  EXPECT_EQ(Pixel(shots[9], KeyX(10) + 10, KeyY(0) + 10), 13);  // あ is held down
  EXPECT_EQ(shots[9].beeps, 1);
}

TEST_F(NameEntryScreenTest, ArrowsMoveTheHighlightAndReturnOrSpacePressesWhatItIsOn) {
  Shot();              // 0: as set up
  Type({key::right});  // the first arrow shows the highlight on あ
  Shot();              // 1
  Type({key::up});     // the edge: it stays
  Shot();              // 2
  Type({key::left});   // onto か
  Shot();              // 3
  Type({key::returnKey});
  Shot();                                                 // 4: か typed
  Type({key::down, key::space, key::right, key::right});  // き typed; past い onto １もじけす
  Shot();                                                 // 5
  Type({key::returnKey});                                 // deletes き
  Shot();                                                 // 6
  Type({key::up, key::returnKey});                        // できたよ

  const std::string name = NameEntry();
  EXPECT_EQ(cp932::ToUtf8(name), "か");
  ASSERT_EQ(shots.size(), 7u);
  const Snapshot& setUp = shots[0];
  EXPECT_TRUE(Lit(shots[1], KeyFrame(0, 10)));
  EXPECT_TRUE(DifferOnlyIn(shots[1], setUp, KeyFrame(0, 10)));
  EXPECT_EQ(shots[1].text, setUp.text);
  EXPECT_EQ(shots[2].pixels, shots[1].pixels);
  EXPECT_TRUE(Lit(shots[3], KeyFrame(0, 9)));
  EXPECT_TRUE(DifferOnlyIn(shots[3], setUp, KeyFrame(0, 9)));  // あ is as it was
  EXPECT_EQ(shots[3].beeps, 0);
  EXPECT_EQ(NameField(shots[4]), "か              ");
  EXPECT_EQ(shots[4].beeps, 1);
  EXPECT_EQ(shots[4].pixels, shots[3].pixels);  // pressed and up again, still lit
  EXPECT_EQ(NameField(shots[5]), "かき            ");
  EXPECT_TRUE(Lit(shots[5], ButtonFrame(deleteY)));
  EXPECT_TRUE(DifferOnlyIn(shots[5], setUp, ButtonFrame(deleteY)));
  EXPECT_EQ(NameField(shots[6]), "か              ");
  EXPECT_TRUE(Lit(shots[6], ButtonFrame(deleteY)));
  EXPECT_EQ(Beeps(), 3);  // か, き, the delete
  // Finished as a click finishes: the button down, the cursor hidden.
  EXPECT_EQ(device::Screen().pixels[90 * screen::width + 600], 13);
  EXPECT_FALSE(device::PointerVisible());
}

TEST_F(NameEntryScreenTest, ArrowsSkipEmptyKeysAndTabWalksTheKanaOrder) {
  Type({key::left, key::left, key::left, key::left, key::left, key::left, key::left, key::left,
        key::left, key::left});
  Shot();  // 0: わ, the first arrow only showed the highlight
  Type({key::down});
  Shot();  // 1: を, over three empty keys
  Type({key::left, key::up});
  Shot();  // 2: ★, then ゜ over the empty key
  Type({key::left});
  Shot();  // 3: the edge
  Type({key::tab});
  Shot();  // 4: ゜ to the key after it in the kana's order, ★
  Type({key::tab});
  Shot();  // 5: then the first button
  Type({key::backTab, key::backTab});
  Shot();  // 6: back past ★ to ゜
  Type({key::right, key::right, key::right, key::right, key::right, key::right, key::right,
        key::right, key::right, key::right, key::down, key::down});
  Shot();  // 7: う, then its row's way right is the lowest button, and down stays there
  Type({key::tab});
  Shot();  // 8: from the last button Tab goes round to あ
  Type({key::up, key::up, key::right,
        key::returnKey});  // できたよ with an empty name: down and up again
  Shot();                  // 9
  Then(10, [] {
    device::input::PointerMoved(KeyX(10), KeyY(0));
    device::input::PointerButton(MouseButton::left, true);
  });
  Release();
  Click(buttonX, finishY);

  EXPECT_EQ(cp932::ToUtf8(NameEntry()), "あ");
  ASSERT_EQ(shots.size(), 10u);
  EXPECT_TRUE(Lit(shots[0], KeyFrame(0, 1)));
  EXPECT_TRUE(Lit(shots[1], KeyFrame(4, 1)));
  EXPECT_TRUE(Lit(shots[2], KeyFrame(2, 0)));
  EXPECT_EQ(shots[3].pixels, shots[2].pixels);
  EXPECT_TRUE(Lit(shots[4], KeyFrame(4, 0)));
  EXPECT_TRUE(Lit(shots[5], ButtonFrame(finishY)));
  EXPECT_TRUE(Lit(shots[6], KeyFrame(2, 0)));
  EXPECT_TRUE(Lit(shots[7], ButtonFrame(startOverY)));
  EXPECT_TRUE(Lit(shots[8], KeyFrame(0, 10)));
  EXPECT_TRUE(Lit(shots[9], ButtonFrame(finishY)));
  EXPECT_EQ(shots[9].beeps, 0);
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(NameEntryScreenTest, RomajiTypedBecomesKanaAndReturnFinishesTheName) {
  Shot();                  // 0: as set up
  Type({key::returnKey});  // an empty name: Return only shows the highlight
  Shot();                  // 1
  TypeLetters("k");        // typing hides it; the pending letter follows the name
  Shot();                  // 2
  TypeLetters("yatto");
  Shot();                  // 3
  Type({key::backspace});  // deletes と as １もじけす does
  TypeLetters("nnk");
  Shot();                  // 4
  Type({key::backspace});  // drops the pending k, silently
  TypeLetters("N");
  Shot();                  // 5
  Type({key::returnKey});  // the pending n is ん, and the name is finished

  const std::string name = NameEntry();
  EXPECT_EQ(cp932::ToUtf8(name), "きゃっんん");
  ASSERT_EQ(shots.size(), 6u);
  const Snapshot& setUp = shots[0];
  EXPECT_TRUE(Lit(shots[1], KeyFrame(0, 10)));
  EXPECT_EQ(shots[1].beeps, 0);
  EXPECT_EQ(NameField(shots[2]), "k               ");
  EXPECT_EQ(shots[2].pixels, setUp.pixels);
  EXPECT_EQ(shots[2].beeps, 0);
  EXPECT_EQ(NameField(shots[3]), "きゃっと        ");
  EXPECT_EQ(shots[3].beeps, 3);  // きゃ, っ, と
  EXPECT_EQ(NameField(shots[4]), "きゃっんk       ");
  EXPECT_EQ(shots[4].beeps, 5);  // the delete, ん
  EXPECT_EQ(shots[4].pixels, setUp.pixels);
  EXPECT_EQ(NameField(shots[5]), "きゃっんn       ");
  EXPECT_EQ(shots[5].beeps, 5);
  EXPECT_EQ(Beeps(), 6);
  EXPECT_EQ(device::Screen().pixels[90 * screen::width + 600], 13);
}

// A full name leaves no room for pending letters; a kana that does not fit is refused with a beep.
TEST_F(NameEntryScreenTest, RomajiKeepsTheNamesEightCharacters) {
  TypeLetters("aiueokakik");
  Shot();  // 0
  TypeLetters("yakek");
  Shot();  // 1
  Type({key::returnKey});

  EXPECT_EQ(cp932::ToUtf8(NameEntry()), "あいうえおかきけ");
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(NameField(shots[0]), "あいうえおかきk ");
  EXPECT_EQ(NameField(shots[1]), "あいうえおかきけ");
  EXPECT_EQ(shots[1].beeps, 9);  // きゃ did not fit: refused with a beep; け did
}

// A mouse press ends the keyboard's use: the highlight and the pending letters go, the screen is
// the mouse player's again.
TEST_F(NameEntryScreenTest, TheMouseAfterKeysSeesTheOriginalScreen) {
  Shot();  // 0
  Type({key::down});
  TypeLetters("s");
  Type({key::down});
  Shot();                   // 1: the highlight back on あ, where it was; the pending s dropped
  Click(KeyX(9), KeyY(0));  // か
  Shot();                   // 2
  Click(buttonX, finishY);

  EXPECT_EQ(cp932::ToUtf8(NameEntry()), "か");
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_TRUE(Lit(shots[1], KeyFrame(0, 10)));
  EXPECT_EQ(NameField(shots[1]), std::string(16, ' '));
  EXPECT_EQ(shots[2].pixels, shots[0].pixels);
  EXPECT_EQ(NameField(shots[2]), "か              ");
}

}  // namespace
