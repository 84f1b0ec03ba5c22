// The selection box: a titled box of buttons over frames, chosen with the mouse or the keys, and
// its items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The texts of ChooseFromBox (kitState.BoxItems) are 24 bytes each.
inline constexpr std::size_t boxItemBytes = 24;
// Stores a text as box item `index` (0 the heading, 1 onwards the buttons): cut to 24 bytes, or
// filled with blanks to 24.
void SetBoxItem(std::size_t index, std::string_view text);
// Shows BoxItems 0..count as a titled box of buttons and waits for a click on one, or for a
// choice made with the keys (the highlight starts on the button choice holds on entry);
// returns its number in choice.
void ChooseFromBox(int16_t count, int16_t& choice, int16_t row, int16_t column);
