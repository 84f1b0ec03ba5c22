// The files the program keeps in the data folder beside the original's: read, saved whole and
// removed, with the back end told (the page keeps them in the browser's storage).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace device {

// The file's bytes, the copy the back end's storage has when memory holds none: 0, or the
// failure code of the read (53 for a missing file).
int16_t ReadSideFile(const std::filesystem::path& path, std::size_t largest, std::string& text);
// Saves the file through the one writer of every saved file: 0 or errno.
int SaveSideFile(const std::filesystem::path& path, std::string_view content, std::size_t largest);
// Removes the file, if it is there.
void RemoveSideFile(const std::filesystem::path& path);

}  // namespace device
