// Reading the data files on POSIX: error codes, regular files only, links followed, a size cap.
#include "device/file_access.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "device/failure.h"
#include "device/file_system.h"
#include "device/save_journal.h"

namespace device {

int16_t CodeOfErrno(int error) {
  switch (error) {
    case ENOENT: return failure::fileNotFound;
    case ENOSPC:
    case EDQUOT: return failure::diskFull;
    case EACCES:
    case EPERM:
    case EROFS: return failure::writeProtected;
    case ENAMETOOLONG:
    case ENOTDIR:
    case EISDIR: return failure::badFileName;
    case ENOMEDIUM: return failure::driveNotReady;
    case EMEDIUMTYPE:
    case EUCLEAN: return failure::diskMedia;
    default: return failure::deviceIo;  // EIO and everything else
  }
}

int16_t LastErrorCode() { return CodeOfErrno(errno); }

int16_t OpenRegularFile(const std::filesystem::path& path, int flags, int& fd) {
  fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    struct stat existing;
    const bool reading = (flags & O_ACCMODE) == O_RDONLY;
    if (reading && (error == EACCES || error == EPERM) && ::stat(path.c_str(), &existing) == 0) {
      return failure::accessDenied;
    }
    return CodeOfErrno(error);
  }
  struct stat opened;
  int16_t code = 0;
  const bool examined = ::fstat(fd, &opened) == 0;
  if (examined && !S_ISREG(opened.st_mode)) {
    code = failure::badFileName;
  } else if (!examined || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    code = LastErrorCode();  // fstat or fcntl failed
  }
  if (code != 0) {
    ::close(fd);
    fd = -1;
  }
  return code;
}

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
  std::filesystem::path followed = path;
  for (int hop = 0; hop < 40; ++hop) {  // a loop of links is left for the open to report
    if (file_system::Examine(followed, false).type != file_system::FileType::link) break;
    const std::optional<std::filesystem::path> next = file_system::LinkTarget(followed);
    if (!next) break;
    followed = next->is_absolute() ? *next : followed.parent_path() / *next;
  }
  return followed;
}

std::filesystem::path JournalOf(const std::filesystem::path& target) {
  return target.parent_path() / ("." + target.filename().string() + ".links");
}

namespace {

// Reads to the end of the file, or until `limit` bytes are in: then `longer` says whether more
// follow.
int16_t ReadUpTo(int fd, std::size_t limit, std::string& text, bool& longer) {
  text.clear();
  longer = false;
  char buffer[4096];
  for (;;) {
    const std::size_t wanted = std::min(sizeof buffer, limit + 1 - text.size());
    const ssize_t got = ::read(fd, buffer, wanted);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return LastErrorCode();
    if (got == 0) return 0;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > limit) {
      text.resize(limit);
      longer = true;
      return 0;
    }
  }
}

int16_t ReadAll(int fd, std::size_t largest, std::string& text) {
  bool longer = false;
  const int16_t code = ReadUpTo(fd, largest, text, longer);
  if (code == 0 && longer) {
    text.clear();
    return failure::deviceIo;
  }
  return code;
}

}  // namespace

int16_t ReadRegularFile(const std::filesystem::path& path, std::size_t largest, std::string& text) {
  int fd = -1;
  if (int16_t code = OpenRegularFile(path, O_RDONLY, fd); code != 0) return code;
  const int16_t code = ReadAll(fd, largest, text);
  ::close(fd);
  return code;
}

int16_t ReadStartOfRegularFile(const std::filesystem::path& path, std::size_t length,
                               std::string& text) {
  int fd = -1;
  if (int16_t code = OpenRegularFile(path, O_RDONLY, fd); code != 0) return code;
  bool longer = false;
  const int16_t code = ReadUpTo(fd, length, text, longer);
  ::close(fd);
  return code;
}

int16_t ReadWholeFile(const std::filesystem::path& path, std::string& text) {
  const std::filesystem::path target = FollowLinks(path);
  int fd = -1;
  if (int16_t code = OpenRegularFile(target, O_RDONLY, fd); code != 0) return code;
  while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
  }
  int16_t code = ReadAll(fd, largestTextFile, text);
  int journal = -1;
  if (code == 0 && OpenRegularFile(JournalOf(target), O_RDONLY, journal) == 0) {
    std::string saved;
    code = ReadAll(journal, largestTextFile, saved);
    ::close(journal);
    if (code == 0) TakeJournalIfItFits(JournalOf(target), saved, fd, text);
  }
  ::close(fd);
  return code;
}

}  // namespace device
