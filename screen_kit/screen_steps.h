// Small steps the screens repeat: printing at a cell, dropping keys, waiting for the button, clock
// and figures.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// MoveTextCursor, then PrintText with end of line.
void PrintAt(int16_t row, int16_t column, std::string_view text);
// Takes every key waiting and drops it.
void DropTypedKeys();
// As a screen comes up: drops the keys waiting, and a key still held from before acts on it only
// once released and pressed again.
void DropKeysFromBefore();
// Polls the mouse until the left button is up.
void WaitForLeftButtonUp();
// The seconds figure of TimeOfDay, 0 to 59.
int ClockSecond();
// The figures of a whole number from 0 to 99999 right-aligned in ten text columns: five full-width
// characters filled with blanks on the left in Japanese, half-width figures in another language.
std::string FiveFigures(int32_t number);
