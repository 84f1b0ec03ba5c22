// The program's palette: the sixteen colours SetPalette loads, as &HGRB codes.
#pragma once

#include <array>
#include <cstdint>

inline constexpr std::array<uint16_t, 16> programPalette = {
    0x000, 0x910, 0x264, 0x235, 0xFC9, 0x088, 0x850, 0xFFF,
    0x000, 0xCFD, 0xCFA, 0xEEE, 0xCCC, 0xAAA, 0x666, 0xFFF};

// Loads programPalette into the screen's sixteen palette entries.
void SetPalette();
