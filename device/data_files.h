// The names of the data files: the settings and ranking file and the two picture files.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::string_view dataFileName = "mira.dat";
inline constexpr std::string_view digitPictureFileName = "NUM1TO9.PAT";
inline constexpr std::string_view catPictureFileName = "NYAN.PAT";

// Every file the program comes with.
inline constexpr std::array<std::string_view, 3> deliveredDataFiles = {
    dataFileName, digitPictureFileName, catPictureFileName};
