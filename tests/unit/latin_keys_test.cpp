// The name keyboard's Latin letters: keys that type single-byte codes, Aa turning the last letter
// small and back, the sixteen-letter limit, and letters typed on the keyboard as they are.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/name_composer.h"
#include "screen_kit/messages.h"
#include "tests/support/machine_test.h"

namespace {

// In English; the fixture's ResetProgram brings Japanese back afterwards.
class LatinKeysTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    SetLanguage(LanguageNamed("en").value());
  }
};

// The key of a label on the Latin grid.
KeyPosition KeyOf(const std::string& label) {
  for (int16_t r = 0; r < kanaKeyRows; ++r)
    for (int16_t c = 0; c < kanaKeyColumns; ++c)
      if (LatinKeys()[r][c] == label) return {r, c};
  ADD_FAILURE() << "no key " << label;
  return {0, 0};
}

TEST_F(LatinKeysTest, TheGridHoldsTheAlphabetFiguresAndSigns) {
  EXPECT_EQ(&NameKeys(), &LatinKeys());
  std::string labels;
  for (const auto& row : LatinKeys())
    for (const std::string& key : row) labels += key.size() == 1 ? key : "";
  EXPECT_EQ(labels, "ABCDEFGHIJKLMNOPQRSTUVWXYZ.-'!?&+0123456789");
  EXPECT_EQ(LatinKeys()[smallKanaKey.row][smallKanaKey.column], "Aa");
  SetLanguage(japanese);
  EXPECT_EQ(&NameKeys(), &KanaKeys());
}

TEST_F(LatinKeysTest, AaMakesTheLastLetterSmallAndBigAgain) {
  NameComposer composer;
  EXPECT_EQ(PressKey(composer, smallKanaKey), KeyEffect::none);  // no letter yet
  EXPECT_EQ(PressKey(composer, KeyOf("M")), KeyEffect::changed);
  EXPECT_EQ(PressKey(composer, KeyOf("I")), KeyEffect::changed);
  EXPECT_EQ(PressKey(composer, smallKanaKey), KeyEffect::changed);
  EXPECT_EQ(composer.enteredName, "Mi");
  EXPECT_EQ(PressKey(composer, smallKanaKey), KeyEffect::changed);
  EXPECT_EQ(composer.enteredName, "MI");
  EXPECT_EQ(PressKey(composer, KeyOf("7")), KeyEffect::changed);
  EXPECT_EQ(PressKey(composer, smallKanaKey), KeyEffect::none);  // a figure has no small form
  DeleteLastCharacter(composer);
  EXPECT_EQ(composer.enteredName, "MI");
  // A letter typed on the keyboard stays as it was typed.
  EXPECT_EQ(TypeLetter(composer, 'r'), KeyEffect::changed);
  EXPECT_EQ(PressKey(composer, smallKanaKey), KeyEffect::none);
  EXPECT_EQ(composer.enteredName, "MIr");
}

TEST_F(LatinKeysTest, SixteenLettersFillTheNameAndOnlyTheKeysCharactersAreTyped) {
  NameComposer composer;
  for (int i = 0; i < 15; ++i) ASSERT_EQ(PressKey(composer, KeyOf("A")), KeyEffect::changed);
  EXPECT_EQ(TypeLetter(composer, '#'), KeyEffect::none);
  EXPECT_EQ(TypeLetter(composer, ' '), KeyEffect::none);
  EXPECT_EQ(TypeLetter(composer, '?'), KeyEffect::changed);
  EXPECT_EQ(composer.enteredName, std::string(15, 'A') + "?");
  EXPECT_EQ(PressKey(composer, KeyOf("B")), KeyEffect::refused);
  EXPECT_EQ(TypeLetter(composer, 'b'), KeyEffect::refused);
  // Aa still changes the last letter of a full name.
  DeleteLastCharacter(composer);
  PressKey(composer, KeyOf("Z"));
  EXPECT_EQ(PressKey(composer, smallKanaKey), KeyEffect::changed);
  EXPECT_EQ(composer.enteredName, std::string(15, 'A') + "z");
}

TEST_F(LatinKeysTest, TheEmptyKeysAreNoKeys) {
  // Key frames are 32-pixel squares from (128, 104): Aa at the bottom left, nothing beside it.
  EXPECT_EQ(KeyAtPoint(144, 248), (std::optional<KeyPosition>{smallKanaKey}));
  EXPECT_EQ(KeyAtPoint(176, 248), std::nullopt);
  EXPECT_EQ(KeyAtPoint(144, 120), (std::optional<KeyPosition>{KeyPosition{0, 0}}));
  EXPECT_EQ(KeyAtPoint(464, 216), std::nullopt);  // right of 9
}

}  // namespace
