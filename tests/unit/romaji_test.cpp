// Rōmaji into kana: the spellings, the n and doubled-consonant rules, pending letters, Backspace.
#include "game/romaji.h"

#include <gtest/gtest.h>

#include <string>

#include "device/cp932.h"
#include "game/name_composer.h"

namespace {

// The kana the letters give as they are typed, in UTF-8, without the end of the name.
std::string Typed(RomajiInput& input, std::string_view letters) {
  std::string kana;
  for (char letter : letters) kana += TypeRomaji(input, letter);
  return cp932::ToUtf8(kana);
}

TEST(RomajiTest, SpellingsGiveTheirKana) {
  struct Case {
    const char* letters;
    const char* kana;  // after the end of the name
  };
  const Case cases[] = {
      // plain, both spellings, voiced and semi-voiced
      {"aiueo", "あいうえお"},
      {"ka", "か"},
      {"shi", "し"},
      {"si", "し"},
      {"chi", "ち"},
      {"ti", "ち"},
      {"tsu", "つ"},
      {"tu", "つ"},
      {"fu", "ふ"},
      {"hu", "ふ"},
      {"wo", "を"},
      {"ji", "じ"},
      {"zi", "じ"},
      {"gazadabapa", "がざだばぱ"},
      {"di", "ぢ"},
      {"du", "づ"},
      {"mira", "みら"},
      // small kana after ya, yu, yo, and the other contracted sounds
      {"kya", "きゃ"},
      {"sha", "しゃ"},
      {"sya", "しゃ"},
      {"cha", "ちゃ"},
      {"tyo", "ちょ"},
      {"ja", "じゃ"},
      {"jya", "じゃ"},
      {"zya", "じゃ"},
      {"ju", "じゅ"},
      {"nya", "にゃ"},
      {"ryo", "りょ"},
      {"pyu", "ぴゅ"},
      {"fa", "ふぁ"},
      {"she", "しぇ"},
      {"wi", "うぃ"},
      {"ye", "いぇ"},
      // x or l: the small kana alone
      {"xa", "ぁ"},
      {"li", "ぃ"},
      {"xya", "ゃ"},
      {"lyo", "ょ"},
      {"xtu", "っ"},
      {"xtsu", "っ"},
      {"ltu", "っ"},
      {"xwa", "ゎ"},
      // n: before a vowel or y it begins the kana, else it is ん; nn is ん, and its second n still
      // begins a vowel after it (school rōmaji's anna); n' is ん before anything
      {"kana", "かな"},
      {"kanpai", "かんぱい"},
      {"sanma", "さんま"},
      {"konya", "こにゃ"},
      {"kon'ya", "こんや"},
      {"nn", "ん"},
      {"nna", "んな"},
      {"anna", "あんな"},
      {"nnna", "んな"},
      {"konnnichiha", "こんにちは"},
      {"shinnyuu", "しんにゅう"},
      {"nnk", "ん"},
      {"n'a", "んあ"},
      {"nnn", "んん"},
      {"n-", "んー"},
      // a doubled consonant is っ, not for n
      {"kyatto", "きゃっと"},
      {"kka", "っか"},
      {"kitte", "きって"},
      {"zasshi", "ざっし"},
      {"matcha", "まっちゃ"},
      {"maccha", "まっちゃ"},
      {"ppa", "っぱ"},
      {"kkya", "っきゃ"},
      {"xxa", "っぁ"},
      // - is the long mark
      {"ra-men", "らーめん"},
      // a pending n at the end is ん; any other pending letter is dropped
      {"mikan", "みかん"},
      {"mik", "み"},
      {"miky", "み"},
      {"mish", "み"},
      {"mixt", "み"},
      // upper case is lower case
      {"MIRA", "みら"},
      {"Kyatto", "きゃっと"},
      {"NN", "ん"},
      {"ShI", "し"},
      // letters no kana begins with, and spellings that cannot go on
      {"q", ""},
      {"qa", "あ"},
      {"vu", "う"},
      {"kqa", "あ"},
      {"kya1", "きゃ"},
      {"shk", ""},
      {"'", ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.letters);
    RomajiInput input;
    std::string kana = Typed(input, test.letters);
    kana += cp932::ToUtf8(FinishRomaji(input));
    EXPECT_EQ(kana, test.kana);
    EXPECT_TRUE(input.pending.empty());
    EXPECT_FALSE(input.nMayStartNext);
  }
}

// What each letter gives the moment it is typed, and what stays pending (shown after the name).
TEST(RomajiTest, KanaComeAsSoonAsTheyAreSure) {
  RomajiInput input;
  EXPECT_EQ(Typed(input, "k"), "");
  EXPECT_EQ(input.pending, "k");
  EXPECT_EQ(Typed(input, "y"), "");
  EXPECT_EQ(input.pending, "ky");
  EXPECT_EQ(Typed(input, "a"), "きゃ");
  EXPECT_EQ(input.pending, "");
  EXPECT_EQ(Typed(input, "t"), "");
  EXPECT_EQ(Typed(input, "t"), "っ");
  EXPECT_EQ(input.pending, "t");
  EXPECT_EQ(Typed(input, "o"), "と");
  EXPECT_EQ(Typed(input, "n"), "");  // ん or な行: the next letter says
  EXPECT_EQ(input.pending, "n");
  EXPECT_EQ(Typed(input, "n"), "ん");
  EXPECT_EQ(input.pending, "");
  EXPECT_EQ(Typed(input, "k"), "");  // the second n begins nothing but a vowel or y
  EXPECT_EQ(input.pending, "k");
}

TEST(RomajiTest, BackspaceDropsTheLastPendingLetter) {
  RomajiInput input;
  Typed(input, "ky");
  EXPECT_TRUE(DropPendingLetter(input));
  EXPECT_EQ(input.pending, "k");
  EXPECT_EQ(Typed(input, "o"), "こ");
  EXPECT_FALSE(DropPendingLetter(input));  // nothing pending: Backspace is for the name
  // After nn, Backspace deletes the ん, and the n it came from begins nothing any more.
  Typed(input, "nn");
  EXPECT_FALSE(DropPendingLetter(input));
  EXPECT_EQ(Typed(input, "a"), "あ");
}

TEST(RomajiTest, OnlyLettersDashAndApostropheAreRomaji) {
  for (char c : std::string("azAZ-'")) EXPECT_TRUE(IsRomajiCharacter(c)) << c;
  for (char c : std::string("09 \r\t\x1b@[`{")) EXPECT_FALSE(IsRomajiCharacter(c)) << int(c);
  RomajiInput input;
  Typed(input, "k");
  EXPECT_EQ(Typed(input, "1"), "");  // ignored: the pending k stays
  EXPECT_EQ(Typed(input, "a"), "か");
}

// Every kana a spelling gives is one the name keyboard's own keys type, but the long mark.
TEST(RomajiTest, EveryKanaIsTypedByTheKeyboardsKeys) {
  const char* const beginnings[] = {"",   "k",  "s",  "t",  "n",  "h",  "m",  "y",  "r",  "w",
                                    "g",  "z",  "d",  "b",  "p",  "c",  "f",  "j",  "sh", "ch",
                                    "ts", "x",  "l",  "ky", "sy", "ty", "cy", "ny", "hy", "my",
                                    "ry", "gy", "zy", "jy", "dy", "by", "py", "xy", "ly"};
  int kanaSeen = 0;
  for (const char* beginning : beginnings)
    for (char vowel : std::string("aiueo")) {
      RomajiInput input;
      std::string kana;
      for (char letter : std::string(beginning) + vowel) kana += TypeRomaji(input, letter);
      for (std::size_t at = 0; at < kana.size(); at += 2, ++kanaSeen)
        EXPECT_FALSE(KeysTyping(kana.substr(at, 2)).empty())
            << beginning << vowel << ": " << cp932::ToUtf8(kana);
    }
  EXPECT_GT(kanaSeen, 200);
  RomajiInput input;
  EXPECT_TRUE(KeysTyping(TypeRomaji(input, '-')).empty());
  EXPECT_EQ(cp932::ToUtf8(TypeRomaji(input, '-')), "ー");
}

}  // namespace
