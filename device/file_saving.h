// Saving a file whole, the one way every file the program writes is written: through its links,
// with its mode and owner, never half written, each step on the disk before the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace device {

// A save under way: the new content goes into a temporary file beside the file the links lead
// to, locked for as long as this save holds it. The target's folder is locked too, from the start
// of the save to its end, so that a save may read the target and replace it with no other save
// of that folder in between.
struct PendingSave {
  std::filesystem::path target;
  std::filesystem::path temporary;
  int fd = -1;
  int folderLock = -1;  // -1 when the folder could not be opened to be locked
};

// Starts saving over `path`: waits for the other saves of the target's folder to end (a save
// refused holds nothing), refuses a write-protected target, or one that is no regular file
// (EISDIR for a folder, EINVAL for anything else), removes the temporary files of killed saves,
// creates this save's own under a name of its own (never one already there, never through a
// link). The temporary file has the target's owner and mode; a new one the owner of its folder
// where this process may give it away (root saving into a player's folder). 0 or errno.
int BeginSave(const std::filesystem::path& path, PendingSave& save);

// Puts the content in place of the target's: written and synced, then a target with one name
// gets the temporary file renamed over it and its folder synced; one with several hard links is
// written in place under a lock, after the content is safe in its journal, so that every name
// keeps seeing the new content. Content above `largest` bytes is refused (EFBIG). Until then the
// old file is untouched; after a failure the temporary file is gone (a journal may stay, and
// holds the content) and so is the folder's lock: no other run's save waits while the error
// dialog does. A later call locks the folder again and makes a new temporary file. 0 or errno.
int FinishSave(PendingSave& save, std::string_view content, std::size_t largest);

// Ends a save without touching the target: its temporary file and its lock go.
void DropSave(PendingSave& save);

// BeginSave and FinishSave in one: 0 or errno.
int SaveWholeFile(const std::filesystem::path& path, std::string_view content, std::size_t largest);

// Renames `from` to `to` and syncs the folder of `to`, so that the new name survives a power
// cut. 0 or errno.
int RenameDurably(const std::filesystem::path& from, const std::filesystem::path& to);

// The failure code of a save's errno; a target that is no file is a bad file name (64).
int16_t SaveFailureCode(int error);

}  // namespace device
