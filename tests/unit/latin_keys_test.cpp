// The name keyboard's Latin letters: keys that type single-byte codes, Aa turning the last letter
// small and back, the sixteen-letter limit, and letters typed on the keyboard as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "device/backends/web_keys.h"
#include "device/extra_glyphs.h"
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

// Every language's keys in reading order, as the player reads them (an alphabet of its own in
// place of A to Z, its letters after the signs, the last signs giving way when they would not
// fit); each of the language's own letters has a glyph of its page.
TEST_F(LatinKeysTest, EachLanguageHasItsOwnLettersWhereTheGridHasRoom) {
  const std::string english = "ABCDEFGHIJKLMNOPQRSTUVWXYZ.-'!?&+0123456789Aa";
  const struct {
    const char* language;
    std::string labels;
  } cases[] = {
      {"en", english},
      {"es", english.substr(0, 43) + "ÑAaÁÉÍÓÚÜ"},
      {"fr", "ABCDEFGHIJKLMNOPQRSTUVWXYZ.-'!?&É0123456789ÈAaÊÀÂÇÙÛÔÎËÏ"},
      {"de", english.substr(0, 43) + "ÄAaÖÜß"},
      {"pt", "ABCDEFGHIJKLMNOPQRSTUVWXYZ.-'!?&Ã0123456789ÕAaÁÂÀÉÊÍÓÔÚÇ"},
      {"it", english.substr(0, 43) + "ÀAaÈÉÌÒÙ"},
      {"ru", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ0123456789.Aa-'!?&+"},
      {"ko", english},
      {"zh_CN", english},
  };
  for (const auto& c : cases) {
    SetLanguage(LanguageNamed(c.language).value());
    std::string labels;
    for (const auto& row : LatinKeys())
      for (const std::string& key : row) {
        labels += extra_glyphs::ToUtf8(key);
        for (const char byte : key) {
          if (static_cast<unsigned char>(byte) < 0x80) continue;
          EXPECT_NE(extra_glyphs::Narrow(static_cast<uint8_t>(byte)), nullptr) << c.language;
        }
      }
    EXPECT_EQ(labels, c.labels) << c.language;
  }
}

// The byte of a letter of the language's page.
char CodeOf(char32_t letter) {
  for (int code = 0x80; code <= 0xFF; ++code)
    if (extra_glyphs::Unicode(static_cast<uint16_t>(code)) == letter)
      return static_cast<char>(code);
  ADD_FAILURE() << "no code for " << static_cast<uint32_t>(letter);
  return 0;
}

// The language's own letters change case with Aa as A to Z do, and typed ones are taken.
TEST_F(LatinKeysTest, AaAndTheKeyboardWorkOnTheLanguagesLetters) {
  SetLanguage(LanguageNamed("es").value());
  NameComposer composer;
  EXPECT_EQ(PressKey(composer, KeyOf("N")), KeyEffect::changed);
  EXPECT_EQ(PressKey(composer, KeyOf(std::string(1, CodeOf(U'Ñ')))), KeyEffect::changed);
  EXPECT_EQ(PressKey(composer, smallKanaKey), KeyEffect::changed);
  EXPECT_EQ(extra_glyphs::ToUtf8(composer.enteredName), "Nñ");
  EXPECT_EQ(PressKey(composer, smallKanaKey), KeyEffect::changed);
  EXPECT_EQ(extra_glyphs::ToUtf8(composer.enteredName), "NÑ");
  EXPECT_EQ(TypeLetter(composer, CodeOf(U'ñ')), KeyEffect::changed);
  EXPECT_EQ(TypeLetter(composer, CodeOf(U'Á')), KeyEffect::changed);
  EXPECT_EQ(extra_glyphs::ToUtf8(composer.enteredName), "NÑñÁ");
  SetLanguage(LanguageNamed("de").value());
  NameComposer german;
  EXPECT_EQ(PressKey(german, KeyOf(std::string(1, CodeOf(U'ß')))), KeyEffect::changed);
  EXPECT_EQ(PressKey(german, smallKanaKey), KeyEffect::none);  // ß has no big form here
  EXPECT_EQ(TypeLetter(german, CodeOf(U'ä')), KeyEffect::changed);
  EXPECT_EQ(extra_glyphs::ToUtf8(german.enteredName), "ßä");
  SetLanguage(LanguageNamed("ru").value());
  NameComposer russian;
  EXPECT_EQ(PressKey(russian, {0, 6}), KeyEffect::changed);  // Ё
  EXPECT_EQ(PressKey(russian, smallKanaKey), KeyEffect::changed);
  EXPECT_EQ(PressKey(russian, {2, 10}), KeyEffect::changed);  // Я
  EXPECT_EQ(TypeLetter(russian, CodeOf(U'ж')), KeyEffect::changed);
  EXPECT_EQ(TypeLetter(russian, 'a'), KeyEffect::none);  // no Latin key here
  EXPECT_EQ(extra_glyphs::ToUtf8(russian.enteredName), "ёЯж");
}

// The keyboard's text (the desktop's text events, the page's keys) gives the language's own
// letters as their bytes, and drops what the language has no letter for.
TEST_F(LatinKeysTest, TypedTextKeepsTheLanguagesOwnLetters) {
  const struct {
    const char* language;
    std::string_view typed, kept;
  } cases[] = {
      {"es", "Iñaki", "Iñaki"},   {"es", "Ñ€ü", "Ñü"},     {"fr", "Zoë", "Zoë"},
      {"de", "Jörg ß", "Jörg ß"}, {"en", "Iñaki", "Iaki"}, {"ja", "é!", "!"},
  };
  for (const auto& c : cases) {
    SetLanguage(LanguageNamed(c.language).value());
    const std::string typed = extra_glyphs::TypedLetters(c.typed);
    EXPECT_EQ(extra_glyphs::ToUtf8(typed), c.kept) << c.language << " " << c.typed;
    // One byte a letter, as the name's sixteen count them.
    EXPECT_EQ(
        typed.size(),
        std::count_if(c.kept.begin(), c.kept.end(),
                      [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }))
        << c.language;
  }
  SetLanguage(LanguageNamed("es").value());
  const device::WebKey enye = device::WebKeyMeaning("ñ", {});
  EXPECT_EQ(static_cast<int>(enye.kind), static_cast<int>(device::WebKey::Kind::typed));
  EXPECT_EQ(enye.code, std::string(1, CodeOf(U'ñ')));
  EXPECT_EQ(static_cast<int>(device::WebKeyMeaning("€", {}).kind),
            static_cast<int>(device::WebKey::Kind::browsers));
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
