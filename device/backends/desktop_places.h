// Where the desktop keeps the game's things: the settings folder and the pictures folder.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <filesystem>
#include <optional>
#include <string_view>

namespace device {

// Where F10 puts its pictures: $XDG_PICTURES_DIR when set, else the folder the desktop's
// user-dirs.dirs names (as xdg-user-dir reads it), else ~/Pictures.
std::filesystem::path PicturesFolder();

// The pictures folder a user-dirs.dirs file names: its line XDG_PICTURES_DIR="$HOME/…" or
// XDG_PICTURES_DIR="/…", with $HOME expanded; none when it has no such line.
std::optional<std::filesystem::path> PicturesFolderIn(std::string_view userDirs,
                                                      const std::filesystem::path& home);

}  // namespace device
