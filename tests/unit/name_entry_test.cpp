// The name keyboard's logic: plain and modifier keys, deleting, the key under a point, and kana
// typed as the keys that make them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/cp932.h"
#include "game/name_composer.h"

namespace {

// The key with this label, given in UTF-8.
KeyPosition KeyOf(std::string_view label) {
  const std::string code = Sjis(label);
  for (int16_t r = 0; r < kanaKeyRows; ++r)
    for (int16_t c = 0; c < kanaKeyColumns; ++c)
      if (KanaKeys()[r][c] == code) return {r, c};
  ADD_FAILURE() << "no key " << label;
  return {0, 0};
}

// One pressed key per entry ("DEL" deletes the last character); the outcome of each as one
// letter: c changed, r refused with a beep, . nothing, d a delete.
std::string PressKeys(NameComposer& composer, const std::vector<std::string>& keys) {
  std::string outcomes;
  for (const std::string& label : keys) {
    if (label == "DEL") {
      DeleteLastCharacter(composer);
      outcomes += 'd';
      continue;
    }
    switch (PressKey(composer, KeyOf(label))) {
      case KeyEffect::none: outcomes += '.'; break;
      case KeyEffect::refused: outcomes += 'r'; break;
      case KeyEffect::changed: outcomes += 'c'; break;
    }
  }
  return outcomes;
}

TEST(NameComposerTest, KeySequencesGiveTheirNamesAndSounds) {
  struct Case {
    std::vector<std::string> keys;
    const char* name;
    const char* outcomes;
  };
  const Case cases[] = {
      {{"あ", "い", "う", "え", "お", "か", "き", "く", "け", "゛"},
       "あいうえおかきぐ",
       "ccccccccrc"},
      {{"か", "゛", "゛"}, "が", "cc."},
      {{"つ", "★", "★"}, "っ", "cc."},
      {{"つ", "★", "゛"}, "っ", "cc."},
      {{"つ", "゛", "★"}, "づ", "cc."},
      {{"つ", "゛", "゛"}, "づ", "cc."},
      {{"は", "゜"}, "ぱ", "cc"},
      {{"は", "゛"}, "ば", "cc"},
      {{"は", "゜", "゛"}, "ぱ", "cc."},
      {{"わ", "★"}, "ゎ", "cc"},
      {{"を", "★"}, "を", "c."},
      {{"か", "あ", "DEL", "゛"}, "が", "ccdc"},
      {{"か", "゛", "あ", "DEL", "゛"}, "が", "cccd."},
      {{"゛", "゜", "★"}, "", "..."},
      {{"か", "DEL", "゛"}, "", "cd."},
      {{"ん", "゛", "゜", "★"}, "ん", "c..."},
      // A modifier looks only at the last character.
      {{"か", "あ", "゛"}, "かあ", "cc."},
  };
  for (const Case& test : cases) {
    NameComposer composer;
    std::string trace;
    for (const std::string& key : test.keys) trace += key + " ";
    SCOPED_TRACE(trace);
    EXPECT_EQ(PressKeys(composer, test.keys), test.outcomes);
    EXPECT_EQ(cp932::ToUtf8(composer.enteredName), test.name);
  }
}

// Every plain key followed by every modifier: exactly these pairs change, to exactly these.
TEST(NameComposerTest, ModifiersChangeExactlyTheListedCharacters) {
  struct Change {
    const char* from;
    const char* modifier;
    const char* to;
  };
  const std::vector<Change> changes = {
      {"あいうえお", "★", "ぁぃぅぇぉ"},
      {"かきくけこ", "゛", "がぎぐげご"},
      {"さしすせそ", "゛", "ざじずぜぞ"},
      {"たちつてと", "゛", "だぢづでど"},
      {"つ", "★", "っ"},
      {"はひふへほ", "゛", "ばびぶべぼ"},
      {"はひふへほ", "゜", "ぱぴぷぺぽ"},
      {"やゆよ", "★", "ゃゅょ"},
      {"わ", "★", "ゎ"},
  };
  auto expected = [&](const std::string& key, const std::string& modifier) -> std::string {
    for (const Change& change : changes) {
      if (modifier != Sjis(change.modifier)) continue;
      const std::string from = Sjis(change.from), to = Sjis(change.to);
      for (std::size_t i = 0; i < from.size(); i += 2)
        if (from.substr(i, 2) == key) return to.substr(i, 2);
    }
    return "";
  };
  int changed = 0;
  for (const KeyPosition modifier : {voicedMarkKey, semiVoicedMarkKey, smallKanaKey}) {
    for (int16_t r = 0; r < kanaKeyRows; ++r) {
      for (int16_t c = 0; c < kanaKeyColumns; ++c) {
        const KeyPosition key{r, c};
        const std::string& character = KanaKeys()[r][c];
        if (character.empty() || key == voicedMarkKey || key == semiVoicedMarkKey ||
            key == smallKanaKey)
          continue;
        const std::string& modifierCharacter = KanaKeys()[modifier.row][modifier.column];
        SCOPED_TRACE(cp932::ToUtf8(character) + cp932::ToUtf8(modifierCharacter));
        NameComposer composer;
        ASSERT_EQ(PressKey(composer, key), KeyEffect::changed);
        const std::string result = expected(character, modifierCharacter);
        EXPECT_EQ(PressKey(composer, modifier),
                  result.empty() ? KeyEffect::none : KeyEffect::changed);
        EXPECT_EQ(composer.enteredName, result.empty() ? character : result);
        changed += !result.empty();
      }
    }
  }
  EXPECT_EQ(changed, 5 + 15 + 1 + 10 + 3 + 1);
}

TEST(NameComposerTest, TypedKeysRecordTheirSourceAndChangedOnesAreMarked) {
  NameComposer composer;
  PressKeys(composer, {"は", "や"});
  EXPECT_EQ(composer.sourceRow[1], 0);
  EXPECT_EQ(composer.sourceColumn[1], 5);
  EXPECT_EQ(composer.sourceColumn[2], 3);
  PressKeys(composer, {"★"});
  EXPECT_EQ(composer.sourceRow[2], -1);
  EXPECT_EQ(composer.sourceColumn[2], -1);
  EXPECT_EQ(composer.sourceRow[1], 0);
}

TEST(NameComposerTest, KeyAtPointFollowsTheFramesAndSkipsEmptyKeys) {
  struct Case {
    int x, y;
    const char* key;  // "" for none
  };
  const Case cases[] = {
      {480, 112, "あ"},
      {480, 272, "お"},
      {470, 120, "あ"},  // the right-hand edge belongs to
                         // column 10
      {136, 272, "★"},
      {159, 260, "★"},
      {160, 260, "を"},  // x 160 is the border of columns 0 and
                         // 1
      {200, 135, "ら"},
      {200, 136, "り"},  // y 136 is the border of rows 0 and 1
      {191, 140, ""},
      {192, 140, "り"},  // column 1 of row 1 is empty
      {150, 199, "゜"},
      {150, 200, ""},  // column 0 of row 3 is empty
      {135, 150, ""},
      {481, 150, ""},
      {200, 111, ""},
      {200, 273, ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.x) + "," + std::to_string(test.y));
    auto key = KeyAtPoint(test.x, test.y);
    if (*test.key == 0) {
      EXPECT_FALSE(key.has_value());
    } else {
      ASSERT_TRUE(key.has_value());
      EXPECT_EQ(KanaKeys()[key->row][key->column], Sjis(test.key));
    }
  }
}

TEST(NameComposerTest, KeysTypingFindsThePlainKeyAndTheModifier) {
  struct Case {
    const char* character;
    std::vector<std::string> keys;  // labels
  };
  const Case cases[] = {
      {"あ", {"あ"}},       {"ん", {"ん"}},       {"を", {"を"}},      {"が", {"か", "゛"}},
      {"ぢ", {"ち", "゛"}}, {"づ", {"つ", "゛"}}, {"っ", {"つ", "★"}}, {"ぱ", {"は", "゜"}},
      {"ば", {"は", "゛"}}, {"ぉ", {"お", "★"}},  {"ょ", {"よ", "★"}}, {"ゎ", {"わ", "★"}},
      {"ー", {}},           {"ア", {}},           {"゛", {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.character);
    std::vector<KeyPosition> expected;
    for (const std::string& label : test.keys) expected.push_back(KeyOf(label));
    EXPECT_EQ(KeysTyping(Sjis(test.character)), expected);
  }
}

TEST(NameComposerTest, TypedKanaAreTheKeysOwnAndFitWholeOrNotAtAll) {
  NameComposer composer;
  EXPECT_EQ(TypeKana(composer, ""), KeyEffect::none);
  EXPECT_EQ(TypeKana(composer, Sjis("きゃつ")), KeyEffect::changed);
  EXPECT_EQ(PressKeys(composer, {"★"}),
            "c");  // the typed つ is the key's: the modifier still acts on it
  EXPECT_EQ(cp932::ToUtf8(composer.enteredName), "きゃっ");
  EXPECT_EQ(PressKeys(composer, {"★"}), ".");  // and the changed one is marked, as on the keys
  TypeKana(composer, Sjis("つ"));
  DeleteLastCharacter(composer);
  EXPECT_EQ(TypeKana(composer, Sjis("ー")), KeyEffect::changed);
  EXPECT_EQ(PressKeys(composer, {"゛", "★"}),
            "..");  // no modifier changes the long mark, where つ was
  EXPECT_EQ(TypeKana(composer, Sjis("がうお")), KeyEffect::changed);
  ASSERT_EQ(composer.enteredName.size(), 14u);
  EXPECT_EQ(PressKeys(composer, {"★"}), "c");                       // お -> ぉ
  EXPECT_EQ(TypeKana(composer, Sjis("きゃ")), KeyEffect::refused);  // 4 bytes do not fit in 2
  EXPECT_EQ(cp932::ToUtf8(composer.enteredName), "きゃっーがうぉ");
  EXPECT_EQ(TypeKana(composer, Sjis("ぱ")), KeyEffect::changed);
  EXPECT_EQ(TypeKana(composer, Sjis("あ")), KeyEffect::refused);
  EXPECT_EQ(cp932::ToUtf8(composer.enteredName), "きゃっーがうぉぱ");
}

}  // namespace
