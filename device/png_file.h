// PNG files of RGB pixels: screenshots, picture sheets, and test checks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace png {

// Pixels 0x00RRGGBB, row by row; written as 8-bit RGB. False on any failure.
bool Write(const std::filesystem::path& file, int width, int height, std::span<const uint32_t> rgb);
// Any PNG libpng reads, as 0x00RRGGBB pixels. False on any failure.
bool Read(const std::filesystem::path& file, int& width, int& height, std::vector<uint32_t>& rgb);

}  // namespace png
