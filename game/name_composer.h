// The name keyboard's logic without a screen: the key table, the key under a point, and what a
// key does to the name being composed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kanaKeyRows = 5;
inline constexpr int kanaKeyColumns = 11;
inline constexpr std::size_t nameBytes = 16;  // eight full-width characters, or sixteen letters

// The CP932 character of every key, [row][column]; an empty key holds the empty text. Column 0
// is the left of the screen; the plain kana run from the right-hand column to the left.
using KanaKeyTable = std::array<std::array<std::string, kanaKeyColumns>, kanaKeyRows>;
const KanaKeyTable& KanaKeys();
// The same grid for Latin letters: A to Z, signs and figures from the top left, in single-byte
// codes, and at ★'s place the key that turns the last letter into a small one (or back).
const KanaKeyTable& LatinKeys();
// The grid the keyboard shows: the kana in Japanese, the Latin letters in any other language.
const KanaKeyTable& NameKeys();
bool LatinNameKeys();  // NameKeys() is the Latin grid

struct KeyPosition {
  int16_t row, column;
  bool operator==(const KeyPosition&) const = default;
};

// The keys that change the last character instead of adding one.
inline constexpr KeyPosition voicedMarkKey{1, 0};      // ゛
inline constexpr KeyPosition semiVoicedMarkKey{2, 0};  // ゜
inline constexpr KeyPosition smallKanaKey{4, 0};       // ★, and Aa on the Latin keys

// The non-empty key whose frame holds the point, a border line shared by two keys counting for
// the key to the right or below; none outside the keyboard or on an empty key.
std::optional<KeyPosition> KeyAtPoint(int x, int y);

// The name and, per character position 1 to 16, the key it was typed with; -1 marks a character
// a modifier has already changed (or, on the Latin keys, a letter typed on the keyboard). Index 0
// is unused.
struct NameComposer {
  std::string enteredName;
  std::array<int16_t, nameBytes + 1> sourceRow{}, sourceColumn{};
};

enum class KeyEffect {
  none,     // nothing changes, no sound
  refused,  // the name is full: a beep only
  changed,  // the name changed: a beep, and the name is shown again
};

// Acts on a non-empty key of NameKeys(): a plain key appends its character, a modifier changes
// the last one.
KeyEffect PressKey(NameComposer& composer, KeyPosition key);
// Removes the last character; the name must not be empty.
void DeleteLastCharacter(NameComposer& composer);
// The keys that type one two-byte CP932 character: its plain key, then the modifier that makes
// it if it needs one (が is か, ゛); none for a character no key makes.
std::vector<KeyPosition> KeysTyping(std::string_view character);
// Types a text of two-byte kana as those keys would, one character after another; a character no
// key makes (ー) is added as it is, and no modifier changes it. All of it or, when it does not
// fit, none of it: refused.
KeyEffect TypeKana(NameComposer& composer, std::string_view kana);
// A character of the Latin keys typed on the keyboard, added as it is; refused when the name is
// full, none for a character no key has.
KeyEffect TypeLetter(NameComposer& composer, char letter);
