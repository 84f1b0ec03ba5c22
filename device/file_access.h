// Reading the data files on POSIX: error codes, regular files only, links followed, a size cap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace device {

// No data file of the program comes near this (mira.dat is some 200 bytes; one with megabytes of
// lines after its own still loads); a larger one is refused, not read into memory.
inline constexpr std::size_t largestTextFile = std::size_t{16} << 20;

// The failure code of an operating-system error (errno) of opening, writing or renaming.
int16_t CodeOfErrno(int error);
int16_t LastErrorCode();

// Opens a file without blocking (a FIFO or a device does not hang the open) and keeps it only
// when it is a regular file; else fails with 64, like a folder. The descriptor blocks again.
// A read that permission forbids fails with 75, not as a write-protected file.
int16_t OpenRegularFile(const std::filesystem::path& path, int flags, int& fd);

// The file a path names once its symbolic links are followed (the path itself when it is none).
std::filesystem::path FollowLinks(const std::filesystem::path& path);

// Beside a file with several hard links, a save that writes it in place first puts the new
// content here whole, with the file it is for (device/save_journal.h); it stays only when that
// save was cut short, and then it is the content while the file is the one it was written for.
std::filesystem::path JournalOf(const std::filesystem::path& target);

// The one reader of every file the program reads (the data files, the settings file, the window
// icon, the desktop's folder list): opened as OpenRegularFile opens it, so a FIFO or a device
// neither hangs nor fills memory, and read up to `largest` bytes. A longer file fails with 57.
int16_t ReadRegularFile(const std::filesystem::path& path, std::size_t largest, std::string& text);
// The same, but a longer file is not refused: its first `length` bytes are the text.
int16_t ReadStartOfRegularFile(const std::filesystem::path& path, std::size_t length,
                               std::string& text);

// The whole text of a data file (through its links), or the content of its journal when a save
// in place of that very file was cut short (a journal that no longer fits the file is removed).
// Reads under a shared lock, so a save in place is never seen half done. A file above
// largestTextFile fails with 57.
int16_t ReadWholeFile(const std::filesystem::path& path, std::string& text);

}  // namespace device
