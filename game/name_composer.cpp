// The kana key table, the key-at-point rule and the plain and modifier key actions.
#include "game/name_composer.h"

#include <algorithm>
#include <optional>

#include "device/cp932.h"
#include "screen_kit/messages.h"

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

bool IsModifier(KeyPosition key) {
  if (LatinNameKeys()) return key == smallKanaKey;
  return key == voicedMarkKey || key == semiVoicedMarkKey || key == smallKanaKey;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += cp932::DecodeAt(text, pos).length) ++count;
  return count;
}

void NoteSource(NameComposer& composer, KeyPosition key) {
  const std::size_t n = CharacterCount(composer.enteredName);
  composer.sourceRow[n] = key.row;
  composer.sourceColumn[n] = key.column;
}

// The alphabet of the Latin keys when the language has none of its own, as NameAlphabet() gives
// one.
constexpr std::string_view latinAlphabet =
    "Aa Bb Cc Dd Ee Ff Gg Hh Ii Jj Kk Ll Mm Nn Oo Pp Qq Rr Ss Tt Uu Vv Ww Xx Yy Zz";

std::string_view Alphabet() { return NameAlphabet().empty() ? latinAlphabet : NameAlphabet(); }

// The keys of a list apart by blanks: each its letter and, when it has one, the other case's.
std::vector<std::string_view> KeysOfList(std::string_view list) {
  std::vector<std::string_view> keys;
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = std::min(list.find(' ', at), list.size());
    if (end > at) keys.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return keys;
}

// A letter of the Latin keys in the other case; none for a figure, a sign or a letter without one.
std::optional<char> OtherCase(char letter) {
  for (const std::string_view list : {Alphabet(), NameLetters()})
    for (const std::string_view key : KeysOfList(list))
      if (key.size() == 2 && (key[0] == letter || key[1] == letter))
        return key[0] == letter ? key[1] : key[0];
  return std::nullopt;
}

// The Latin keys' modifier: a letter typed with its key becomes small, or big again.
KeyEffect ChangeCase(NameComposer& composer) {
  if (composer.enteredName.empty()) return KeyEffect::none;
  const std::size_t n = CharacterCount(composer.enteredName);
  if (composer.sourceRow[n] == -1) return KeyEffect::none;
  const std::optional<char> other = OtherCase(composer.enteredName.back());
  if (!other) return KeyEffect::none;
  composer.enteredName.back() = *other;
  return KeyEffect::changed;
}

std::string CodeText(uint16_t code) {
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

KeyEffect ApplyModifier(NameComposer& composer, KeyPosition modifier) {
  if (LatinNameKeys()) return ChangeCase(composer);
  if (composer.enteredName.empty()) return KeyEffect::none;
  const std::size_t n = CharacterCount(composer.enteredName);
  const int16_t row = composer.sourceRow[n], column = composer.sourceColumn[n];
  if (row == -1) return KeyEffect::none;
  for (const ModifierRule& rule : modifierRules) {
    if (rule.column != column || (rule.row != -1 && rule.row != row) ||
        !(rule.modifier == modifier))
      continue;
    const uint16_t code = cp932::DecodeAt(KanaKeys()[row][column], 0).code;
    composer.enteredName.replace(composer.enteredName.size() - 2, 2,
                                 CodeText(cp932::StepInJisOrder(code, rule.steps)));
    composer.sourceRow[n] = composer.sourceColumn[n] = -1;
    return KeyEffect::changed;
  }
  return KeyEffect::none;
}

// A key table from its rows of labels, each label made into the key's bytes by `bytes`.
template <typename Bytes>
KanaKeyTable KeyTable(const char* const (&rows)[kanaKeyRows][kanaKeyColumns], Bytes bytes) {
  KanaKeyTable keys;
  for (int r = 0; r < kanaKeyRows; ++r)
    for (int c = 0; c < kanaKeyColumns; ++c) keys[r][c] = bytes(rows[r][c]);
  return keys;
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
    return KeyTable(rows, [](const char* key) { return Sjis(key); });
  }();
  return table;
}

const KanaKeyTable& LatinKeys() {
  static std::vector<std::optional<KanaKeyTable>> tables(LanguageCount());
  std::optional<KanaKeyTable>& table = tables[CurrentLanguage()];
  if (table) return *table;
  table.emplace();
  // The alphabet's big letters from the top left (three rows at most), the figures on the row
  // after it, Aa at the bottom left; the signs, then the language's own letters, take the free
  // keys in reading order, the last signs giving way to letters that would not fit.
  std::size_t next = 0;
  for (const std::string_view key : KeysOfList(Alphabet())) {
    if (next == 3 * kanaKeyColumns) break;
    (*table)[next / kanaKeyColumns][next % kanaKeyColumns] = key.substr(0, 1);
    ++next;
  }
  const std::size_t figureRow = (next + kanaKeyColumns - 1) / kanaKeyColumns;
  for (int16_t c = 0; c < 10; ++c)
    (*table)[figureRow][c] = std::string(1, static_cast<char>('0' + c));
  (*table)[smallKanaKey.row][smallKanaKey.column] = "Aa";
  std::vector<KeyPosition> free;
  for (int16_t r = 0; r < kanaKeyRows; ++r)
    for (int16_t c = 0; c < kanaKeyColumns; ++c)
      if ((*table)[r][c].empty()) free.push_back({r, c});
  const std::vector<std::string_view> letters = KeysOfList(NameLetters());
  constexpr std::string_view signs = ".-'!?&+";
  const std::size_t signCount =
      std::min(signs.size(), free.size() - std::min(free.size(), letters.size()));
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < signCount; ++i) labels.emplace_back(1, signs[i]);
  for (const std::string_view letter : letters) labels.emplace_back(letter.substr(0, 1));
  for (std::size_t i = 0; i < std::min(labels.size(), free.size()); ++i)
    (*table)[free[i].row][free[i].column] = labels[i];
  return *table;
}

const KanaKeyTable& NameKeys() { return LatinNameKeys() ? LatinKeys() : KanaKeys(); }
bool LatinNameKeys() { return CurrentLanguage() != japanese; }

std::optional<KeyPosition> KeyAtPoint(int x, int y) {
  if (x < 136 || x > 480 || y < 112 || y > 272) return std::nullopt;
  // Key frames are 32-pixel squares from (128, 104); the division gives a shared border line to
  // the key to the right or below, and the clamps give the outer lines to the last row and column.
  const KeyPosition key{static_cast<int16_t>(std::min(4, (y - 104) / 32)),
                        static_cast<int16_t>(std::min(10, (x - 128) / 32))};
  if (NameKeys()[key.row][key.column].empty()) return std::nullopt;
  return key;
}

KeyEffect PressKey(NameComposer& composer, KeyPosition key) {
  if (IsModifier(key)) return ApplyModifier(composer, key);
  if (composer.enteredName.size() >= nameBytes) return KeyEffect::refused;
  composer.enteredName += NameKeys()[key.row][key.column];
  NoteSource(composer, key);
  return KeyEffect::changed;
}

void DeleteLastCharacter(NameComposer& composer) {
  std::size_t last = 0;
  for (std::size_t pos = 0; pos < composer.enteredName.size();
       pos += cp932::DecodeAt(composer.enteredName, pos).length)
    last = pos;
  composer.enteredName.resize(last);
}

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
        if (PressKey(trial, modifier) == KeyEffect::changed && trial.enteredName == character)
          return {key, modifier};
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
      NoteSource(composer, {-1, -1});
    }
  }
  return KeyEffect::changed;
}

KeyEffect TypeLetter(NameComposer& composer, char letter) {
  // A small letter is typed with its big letter's key.
  const std::string key(1, letter), otherKey(1, OtherCase(letter).value_or(letter));
  const auto& rows = LatinKeys();
  if (std::none_of(rows.begin(), rows.end(), [&](const auto& row) {
        return std::find(row.begin(), row.end(), key) != row.end() ||
               std::find(row.begin(), row.end(), otherKey) != row.end();
      }))
    return KeyEffect::none;
  if (composer.enteredName.size() >= nameBytes) return KeyEffect::refused;
  composer.enteredName += letter;
  NoteSource(composer, {-1, -1});
  return KeyEffect::changed;
}
