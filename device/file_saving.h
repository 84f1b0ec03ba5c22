// Saving a data file whole: through its links, with its mode and owner, never half written.
#pragma once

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

// Starts saving over `path`: waits for the other saves of the target's folder to end, refuses a
// write-protected target (70) or one that is no regular file (64), removes the temporary files
// of killed saves, creates this save's own. A save refused holds nothing.
int16_t BeginSave(const std::filesystem::path& path, PendingSave& save);

// Puts the content in place of the target's. A target with one name gets the temporary file
// renamed over it; one with several hard links is written in place under a lock, after the
// content is safe in its journal, so that every name keeps seeing the new content. Until then
// the old file is untouched; after a failure the temporary file is gone (a journal may stay, and
// holds the content) and so is the folder's lock: no other run's save waits while the error
// dialog does. A later call locks the folder again and makes a new temporary file.
int16_t FinishSave(PendingSave& save, std::string_view content);

// Ends a save without touching the target: its temporary file and its lock go.
void DropSave(PendingSave& save);

}  // namespace device
