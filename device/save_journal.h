// The journal of a save in place: the new content, opened by a line that names the file it was
// written for (device, inode) and how that file was then (size, time of change).
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace device {

// The journal's text for `content`, written over the file `before` describes.
std::string JournalText(const struct stat& before, std::string_view content);

// The journal `journal` (its whole text) belongs to the file open as `fd`, whose whole text is
// `fileText`, when that is the same file (device and inode), and either as the journal found it
// (size and time: the save had not yet touched it) or begun with the journal's content (the
// save had written it, and a cut left at most the old file's tail). Then `fileText` becomes the
// journal's content. Else the file was put back since (a backup restored): it is used as it is,
// and the stale journal at `journalPath` is removed.
void TakeJournalIfItFits(const std::filesystem::path& journalPath, std::string_view journal, int fd,
                         std::string& fileText);

}  // namespace device
