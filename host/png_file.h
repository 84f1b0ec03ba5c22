// PNG files of 0x00RRGGBB pixels, for screenshots, picture sheets and test checks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace png {

// An 8-bit RGB PNG of width x height pixels given row by row, as the bytes of its file; nullopt
// on a bad size or too few or too many pixels.
std::optional<std::vector<uint8_t>> Encode(int width, int height, std::span<const uint32_t> rgb);

// Writes an 8-bit RGB PNG of width x height pixels given row by row; false on any failure
// (bad size, too few or too many pixels, unwritable file).
bool Write(const std::filesystem::path& file, int width, int height, std::span<const uint32_t> rgb);

// Reads any PNG that libpng reads, converted to 8-bit RGB (alpha composited on black);
// false on any failure, and then the outputs are left unchanged.
bool Read(const std::filesystem::path& file, int& width, int& height, std::vector<uint32_t>& rgb);

}  // namespace png
