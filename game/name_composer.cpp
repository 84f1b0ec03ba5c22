// The kana key table, the key-at-point rule and the plain and modifier key actions.
#include "game/name_composer.h"

#include <algorithm>

#include "device/cp932.h"

namespace {

// Which modifier, after a character from which key, steps its code how far in JIS order.
struct ModifierRule {
  int16_t column;
  int16_t row;  // -1: any row of the column
  KeyPosition modifier;
  int steps;
};

// Tried in this order; the first match applies.
constexpr ModifierRule modifierRules[] = {
    {10, -1, smallKanaKey, -1},     // あ い う え お -> ぁ ぃ ぅ ぇ ぉ
    {7, -1, voicedMarkKey, 1},      // た row -> だ row
    {8, -1, voicedMarkKey, 1},      // さ row -> ざ row
    {9, -1, voicedMarkKey, 1},      // か row -> が row
    {7, 2, smallKanaKey, -1},       // つ -> っ
    {5, -1, voicedMarkKey, 1},      // は row -> ば row
    {5, -1, semiVoicedMarkKey, 2},  // は row -> ぱ row
    {3, -1, smallKanaKey, -1},      // や ゆ よ -> ゃ ゅ ょ
    {1, 0, smallKanaKey, -1},       // わ -> ゎ
};

bool IsModifier(KeyPosition key) { return key == voicedMarkKey || key == semiVoicedMarkKey || key == smallKanaKey; }

std::string CodeText(uint16_t code) { return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}; }

KeyEffect ApplyModifier(NameComposer& composer, KeyPosition modifier) {
  if (composer.enteredName.empty()) return KeyEffect::none;
  const std::size_t n = composer.enteredName.size() / 2;
  const int16_t row = composer.sourceRow[n], column = composer.sourceColumn[n];
  if (row == -1) return KeyEffect::none;
  for (const ModifierRule& rule : modifierRules) {
    if (rule.column != column || (rule.row != -1 && rule.row != row) || !(rule.modifier == modifier)) continue;
    const uint16_t code = cp932::DecodeAt(KanaKeys()[row][column], 0).code;
    composer.enteredName.replace(composer.enteredName.size() - 2, 2, CodeText(cp932::StepInJisOrder(code, rule.steps)));
    composer.sourceRow[n] = composer.sourceColumn[n] = -1;
    return KeyEffect::changed;
  }
  return KeyEffect::none;
}

}  // namespace

const KanaKeyTable& KanaKeys() {
  static const KanaKeyTable table = [] {
    const char* const rows[kanaKeyRows][kanaKeyColumns] = {
        {"ん", "わ", "ら", "や", "ま", "は", "な", "た", "さ", "か", "あ"},
        {"゛", "", "り", "", "み", "ひ", "に", "ち", "し", "き", "い"},
        {"゜", "", "る", "ゆ", "む", "ふ", "ぬ", "つ", "す", "く", "う"},
        {"", "", "れ", "", "め", "へ", "ね", "て", "せ", "け", "え"},
        {"★", "を", "ろ", "よ", "も", "ほ", "の", "と", "そ", "こ", "お"},
    };
    KanaKeyTable keys;
    for (int r = 0; r < kanaKeyRows; ++r)
      for (int c = 0; c < kanaKeyColumns; ++c) keys[r][c] = Sjis(rows[r][c]);
    return keys;
  }();
  return table;
}

std::optional<KeyPosition> KeyAtPoint(int x, int y) {
  if (x < 136 || x > 480 || y < 112 || y > 272) return std::nullopt;
  // Key frames are 32-pixel squares from (128, 104); the division gives a shared border line to
  // the key to the right or below, and the clamps give the outer lines to the last row and column.
  const KeyPosition key{static_cast<int16_t>(std::min(4, (y - 104) / 32)),
                        static_cast<int16_t>(std::min(10, (x - 128) / 32))};
  if (KanaKeys()[key.row][key.column].empty()) return std::nullopt;
  return key;
}

KeyEffect PressKey(NameComposer& composer, KeyPosition key) {
  if (IsModifier(key)) return ApplyModifier(composer, key);
  if (composer.enteredName.size() >= nameBytes) return KeyEffect::refused;
  composer.enteredName += KanaKeys()[key.row][key.column];
  const std::size_t n = composer.enteredName.size() / 2;
  composer.sourceRow[n] = key.row;
  composer.sourceColumn[n] = key.column;
  return KeyEffect::changed;
}

void DeleteLastCharacter(NameComposer& composer) { composer.enteredName.resize(composer.enteredName.size() - 2); }

std::vector<KeyPosition> KeysTyping(std::string_view character) {
  for (int16_t r = 0; r < kanaKeyRows; ++r)
    for (int16_t c = 0; c < kanaKeyColumns; ++c)
      if (KanaKeys()[r][c] == character && !IsModifier({r, c})) return {{r, c}};
  for (int16_t r = 0; r < kanaKeyRows; ++r)
    for (int16_t c = 0; c < kanaKeyColumns; ++c) {
      const KeyPosition key{r, c};
      if (KanaKeys()[r][c].empty() || IsModifier(key)) continue;
      for (KeyPosition modifier : {voicedMarkKey, semiVoicedMarkKey, smallKanaKey}) {
        NameComposer trial;
        PressKey(trial, key);
        if (PressKey(trial, modifier) == KeyEffect::changed && trial.enteredName == character) return {key, modifier};
      }
    }
  return {};
}

KeyEffect TypeKana(NameComposer& composer, std::string_view kana) {
  if (kana.empty()) return KeyEffect::none;
  if (composer.enteredName.size() + kana.size() > nameBytes) return KeyEffect::refused;
  for (std::size_t at = 0; at + 1 < kana.size(); at += 2) {
    const std::string_view character = kana.substr(at, 2);
    const std::vector<KeyPosition> keys = KeysTyping(character);
    for (KeyPosition key : keys) PressKey(composer, key);
    if (keys.empty()) {
      composer.enteredName += character;
      const std::size_t n = composer.enteredName.size() / 2;
      composer.sourceRow[n] = composer.sourceColumn[n] = -1;
    }
  }
  return KeyEffect::changed;
}
