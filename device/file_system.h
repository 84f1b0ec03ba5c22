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
// (EEXIST for a file in its place, ENOTDIR for a file in the place of a folder above it). Each
// folder made is owned like the folder it is in, where this process may give it away (root with
// a player's HOME), and that folder is synced, so that the new one survives a power cut.
int MakeFolders(const std::filesystem::path& path);

// The folder `path` is in ("." for a plain name).
std::filesystem::path FolderOf(const std::filesystem::path& path);

// Temporary files and folders beside `path` are named by this prefix (".NAME.new-"), then this
// process's id and a number it counts up: NextTemporaryBeside gives the next such path.
std::string TemporaryPrefix(const std::filesystem::path& path);
std::filesystem::path NextTemporaryBeside(const std::filesystem::path& path);

// Makes a new, hidden folder beside `path` under a name of its own, owned like the folder it is
// in; 0 with its path in `made`, or errno.
int MakeTemporaryFolderBeside(const std::filesystem::path& path, std::filesystem::path& made);

// Syncs a folder, so that a rename or a new name in it survives a power cut. Only an I/O error
// counts (EIO): a folder that cannot be opened (no read permission) or synced (some file systems)
// holds its names all the same.
int SyncFolder(const std::filesystem::path& folder);

// Removes the file, or the folder with everything in it; links are removed, not followed.
void RemoveTree(const std::filesystem::path& path);

// Calls `seen` with each name in the folder but "." and ".."; false when it cannot be read.
bool ListFolder(const std::filesystem::path& folder,
                const std::function<void(const std::string& name)>& seen);

// Copies the content of `from` into `to` through the one writer of every saved file
// (device/file_saving.h): whole and synced, or not at all; a new file has the usual mode (0666
// less the umask). 0, or the errno of the step that failed.
int CopyFileContent(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace device::file_system
