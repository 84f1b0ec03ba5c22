// The journal of a save in place: its opening line, and whether it still fits the file.
#include "device/save_journal.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "device/system_calls.h"

namespace device {
namespace {

// Ties new content to the file it replaces, so a later reader can tell whether it still applies.
// JournalText puts the numbers of a stat taken beforehand in front of the content;
// TakeJournalIfItFits parses them back and compares them with a fresh fstat. On a fit the caller's
// text is replaced and the journal stays on disk; otherwise the text stays and the journal is
// unlinked.
constexpr std::string_view journalMark = "mira-journal";

struct FileIdentity {
  uintmax_t device = 0, inode = 0, size = 0, seconds = 0, nanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& status) {
  return {uintmax_t(status.st_dev), uintmax_t(status.st_ino), uintmax_t(status.st_size),
          uintmax_t(status.st_mtim.tv_sec), uintmax_t(status.st_mtim.tv_nsec)};
}

// The identity in the journal's opening line, and where its content starts; none for a journal
// without that line.
std::optional<FileIdentity> ReadOpeningLine(std::string_view journal, std::size_t& contentStart) {
  const std::size_t end = journal.find('\n');
  if (end == std::string_view::npos || !journal.starts_with(journalMark)) return std::nullopt;
  const char* at = journal.data() + journalMark.size();
  const char* const stop = journal.data() + end;
  FileIdentity identity;
  // The order must match the one JournalText writes, since the numbers carry no labels.
  for (uintmax_t* field : {&identity.device, &identity.inode, &identity.size, &identity.seconds,
                           &identity.nanoseconds}) {
    if (at == stop || *at != ' ') return std::nullopt;
    // from_chars skips no blanks and reports overflow, so a doubled space or an oversized number
    // refuses the line.
    const auto [next, error] = std::from_chars(at + 1, stop, *field);
    if (error != std::errc{}) return std::nullopt;
    at = next;
  }
  if (at != stop) return std::nullopt;
  contentStart = end + 1;
  return identity;
}

}  // namespace

std::string JournalText(const struct stat& before, std::string_view content) {
  const FileIdentity identity = IdentityOf(before);
  std::string text(journalMark);
  for (uintmax_t field :
       {identity.device, identity.inode, identity.size, identity.seconds, identity.nanoseconds})
    text.append(" ").append(std::to_string(field));
  text.append("\n").append(content);
  return text;
}

void TakeJournalIfItFits(const std::filesystem::path& journalPath, std::string_view journal, int fd,
                         std::string& fileText) {
  // Stays 0 when the line is refused; the content is then the whole journal, but goes unused
  // because recorded is empty.
  std::size_t contentStart = 0;
  const std::optional<FileIdentity> recorded = ReadOpeningLine(journal, contentStart);
  const std::string_view content = journal.substr(contentStart);
  struct stat now;
  if (recorded && ::fstat(fd, &now) == 0) {
    const FileIdentity found = IdentityOf(now);
    const bool sameFile = found.device == recorded->device && found.inode == recorded->inode;
    // With content "abc" written over "12345", the file reads "abc45": its time differs, but the
    // prefix matches, and the tail "45" is dropped.
    if (sameFile && (found == *recorded || fileText.starts_with(content))) {
      fileText = content;
      return;
    }
  }
  Calls().unlink(journalPath.c_str());
}

}  // namespace device
