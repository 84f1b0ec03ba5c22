// Plain POSIX steps on files and folders for the data folder and the saves: what a file is, links,
// making and removing folders, listing one, copying a file. No C++ streams and no
// std::filesystem operations, whose library code would otherwise be half of the web build.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace device::file_system {

enum class FileType { missing, regular, folder, link, other, unknown };

// What is at `path` (through links unless `followLinks` is false) and, for `unknown`, the errno
// that kept it from being seen. A missing file, or a path through a non-folder, is `missing`.
struct Examined {
  FileType type = FileType::unknown;
  int error = 0;
};
Examined Examine(const std::filesystem::path& path, bool followLinks = true);
bool Exists(const std::filesystem::path& path);

// Where a symbolic link points, as written in it; nullopt when `path` is not a readable link.
std::optional<std::filesystem::path> LinkTarget(const std::filesystem::path& path);

// Makes the folder and any missing folders above it; 0 when it is a folder afterwards, else errno
// (EEXIST for a file in its place, ENOTDIR for a file in the place of a folder above it).
int MakeFolders(const std::filesystem::path& path);

// Removes the file, or the folder with everything in it; links are removed, not followed.
void RemoveTree(const std::filesystem::path& path);

// Calls `seen` with each name in the folder but "." and ".."; false when it cannot be read.
bool ListFolder(const std::filesystem::path& folder,
                const std::function<void(const std::string& name)>& seen);

// Copies the content of `from` into a new or emptied file `to`, made with the usual mode
// (0666 less the umask); 0, or the errno of the step that failed.
int CopyFileContent(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace device::file_system
