// Small steps the screens repeat: printing a text at a cell, waiting for the left button to rise.
#pragma once

#include <cstdint>
#include <string_view>

// MoveTextCursor, then PrintText with end of line.
void PrintAt(int16_t row, int16_t column, std::string_view text);
// Polls the mouse until the left button is up.
void WaitForLeftButtonUp();
